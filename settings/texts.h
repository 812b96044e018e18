// SPDX-License-Identifier: GPL-3.0-or-later
// The album's texts, from its string table in the interface language.
#pragma once

#include <cstdio>
#include <string>

#include "platform/win32.h"
#include "settings/string_ids.h"

// The text of a STRINGTABLE entry (resources/strings.rc).
std::string LoadText(UINT id);

// A text whose entry is a printf format (%s, %d, %u), filled in.
template <typename... Args>
std::string FormatText(UINT id, Args... args) {
  const std::string format = LoadText(id);
  const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
  if (length <= 0) return format;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), args...);
  text.resize(static_cast<size_t>(length));
  return text;
}
