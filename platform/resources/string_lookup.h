// SPDX-License-Identifier: GPL-3.0-or-later
// Texts by id in the interface language: the tables the build makes from
// STRINGTABLEs and the po/ catalogues, and the lookup with its fallback to the
// neutral (English) text. A library of its own, without the rest of the
// layer, so that the gumleaf5 command can speak the same language.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

struct StringEntry {
  UINT id;
  const char* text;
};

// One language's table: "" for the neutral (English) texts, else a catalogue
// name as platform::UiLanguage() gives it.
struct StringTable {
  const char* language;
  const StringEntry* entries;
  size_t count;
};

// The text of `id` in the interface language, the neutral text where that
// language has none (an empty translation counts as none); nothing when no
// table has the id.
std::optional<std::string_view> FindText(std::span<const StringTable> tables, UINT id);

// A text whose entry is a printf format (%s, %d, %u), filled in. The formats
// are the program's own, from its catalogues; outside text only ever comes in
// as an argument.
template <typename... Args>
std::string FilledIn(const std::string& format, Args... args) {
  if constexpr (sizeof...(args) == 0) {
    return format;
  } else {
    const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length <= 0) return format;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    text.resize(static_cast<size_t>(length));
    return text;
  }
}

}  // namespace platform
