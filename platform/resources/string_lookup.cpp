// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resources/string_lookup.h"

#include "platform/common/ui_language.h"

namespace platform {
namespace {

// Finds a text by id with two linear scans, over the tables and then over a table's entries, so
// the first entry with the id wins.
std::optional<std::string_view> FindIn(const StringTable& table, UINT id) {
  for (size_t i = 0; i < table.count; ++i)
    if (table.entries[i].id == id) return std::string_view{table.entries[i].text};
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> FindText(std::span<const StringTable> tables, UINT id) {
  const std::string& language = UiLanguage();
  std::optional<std::string_view> neutral;
  for (const StringTable& table : tables) {
    if (!language.empty() && language == table.language) {
      // An empty translation doesn't end the search, so a later table of the same language or the
      // neutral text can still answer.
      if (auto text = FindIn(table, id); text && !text->empty()) return text;
    } else if (*table.language == '\0' && !neutral) {
      neutral = FindIn(table, id);
    }
  }
  return neutral;
}

}  // namespace platform
