// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resources/string_table.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/common/ui_language.h"
#include "platform/resources/layer_strings.h"

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<StringTable> tables;
};

// Tables register from static initialisers, so the registry must exist
// before any of them runs.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::optional<std::string_view> FindIn(const StringTable& table, UINT id) {
  for (size_t i = 0; i < table.count; ++i)
    if (table.entries[i].id == id) return std::string_view{table.entries[i].text};
  return std::nullopt;
}

// The interface language's text, else the neutral one; an empty translation counts as none.
template <typename Tables>
std::optional<std::string_view> Lookup(const Tables& tables, UINT id) {
  const std::string& language = UiLanguage();
  std::optional<std::string_view> neutral;
  for (const StringTable& table : tables) {
    if (!language.empty() && language == table.language) {
      if (auto text = FindIn(table, id); text && !text->empty()) return text;
    } else if (*table.language == '\0' && !neutral) {
      neutral = FindIn(table, id);
    }
  }
  return neutral;
}

}  // namespace

void RegisterStringTables(const StringTable* tables, size_t count) {
  Registry& registry = TheRegistry();
  std::lock_guard lock{registry.mutex};
  registry.tables.insert(registry.tables.end(), tables, tables + count);
}

std::optional<std::string_view> FindString(UINT id) {
  Registry& registry = TheRegistry();
  std::lock_guard lock{registry.mutex};
  return Lookup(registry.tables, id);
}

std::string LayerText(UINT id) {
  return std::string{Lookup(LayerStringTables(), id).value_or(std::string_view{})};
}

}  // namespace platform

// The number of bytes copied, without the terminating null; 0 when the id has
// no text. A longer text is cut to the buffer, never inside a UTF-8 character,
// and always terminated. LoadStringA has no read-only-pointer form, so a
// buffer of no size gets nothing and the answer is 0.
int LoadStringA(HINSTANCE /*instance*/, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) return 0;
  const std::string_view text = platform::FindString(id).value_or(std::string_view{});
  size_t length = std::min(text.size(), static_cast<size_t>(bufferMax) - 1);
  // Back off over continuation bytes so that no character is cut in two.
  if (length < text.size())
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  if (length > 0) std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}
