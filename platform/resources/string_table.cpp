// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resources/string_table.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/resources/layer_strings.h"

namespace platform {
namespace {

struct StringRegistry {
  std::mutex mutex;
  std::vector<StringTable> tables;
};

// Tables register from static initialisers, so the registry must exist
// before any of them runs.
StringRegistry& TheStringRegistry() {
  static StringRegistry registry;
  return registry;
}

}  // namespace

void RegisterStringTables(const StringTable* tables, size_t count) {
  StringRegistry& registry = TheStringRegistry();
  std::lock_guard lock{registry.mutex};
  registry.tables.insert(registry.tables.end(), tables, tables + count);
}

std::optional<std::string_view> FindString(UINT id) {
  StringRegistry& registry = TheStringRegistry();
  std::lock_guard lock{registry.mutex};
  return FindText(registry.tables, id);
}

std::string LayerText(UINT id) {
  return std::string{FindText(LayerStringTables(), id).value_or(std::string_view{})};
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
