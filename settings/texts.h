// SPDX-License-Identifier: GPL-3.0-or-later
// The album's texts, from its string table in the interface language.
#pragma once

#include <string>

#include "platform/resources/string_lookup.h"
#include "platform/win32.h"
#include "settings/string_ids.h"

// The text of a STRINGTABLE entry (resources/strings.rc).
std::string LoadText(UINT id);

// A text whose entry is a printf format (%s, %d, %u), filled in.
template <typename... Args>
std::string FormatText(UINT id, Args... args) {
  return platform::FilledIn(LoadText(id), args...);
}
