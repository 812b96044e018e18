// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resources/resources.h"

#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Finds embedded resources by type and name in the tables that RegisterResources collects. Both
// the query and the table entries are parsed into a Key, an integer id or a text, so different
// spellings of the same id compare equal. Lookups scan the tables in registration order under the
// registry's mutex and hand out spans into the registered data without copying it.
struct Registry {
  std::mutex mutex;
  // Only pointers are kept, so a registered array must live as long as lookups are made.
  std::vector<std::pair<const ResourceEntry*, size_t>> tables;
};

// Tables register from static initialisers, so the registry must exist
// before any of them runs.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// A type or name in comparable form: an integer id, or a text.
struct Key {
  bool isId{false};
  unsigned id{0};
  std::string_view text;
};

Key ParseKey(const char* value) {
  Key key;
  if (IS_INTRESOURCE(value)) {
    key.isId = true;
    key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value));
    return key;
  }
  key.text = value;
  // "#123" names the same resource as MAKEINTRESOURCE(123).
  if (key.text.size() > 1 && key.text.size() <= 6 && key.text[0] == '#') {
    unsigned id = 0;
    for (char c : key.text.substr(1)) {
      if (c < '0' || c > '9') return key;
      id = id * 10 + static_cast<unsigned>(c - '0');
    }
    if (id <= 0xFFFF) {
      key.isId = true;
      key.id = id;
    }
  }
  return key;
}

// The manifest spells the predefined types by name; the group types find
// the same entries as the plain ones.
Key ParseType(const char* value) {
  Key key = ParseKey(value);
  if (!key.isId) return key;
  switch (key.id) {
    case 1:
    case 12: return Key{false, 0, "CURSOR"};
    case 2: return Key{false, 0, "BITMAP"};
    case 3:
    case 14: return Key{false, 0, "ICON"};
    default: return key;
  }
}

// Folds only ASCII letters, so the result does not depend on the locale.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool SameKey(const Key& a, const Key& b) {
  // An id never equals a text, hence both sides must pass through the same parser first.
  if (a.isId != b.isId) return false;
  return a.isId ? a.id == b.id : SameText(a.text, b.text);
}

}  // namespace

void RegisterResources(const ResourceEntry* entries, size_t count) {
  if (!entries || count == 0) return;
  Registry& registry = TheRegistry();
  std::lock_guard lock{registry.mutex};
  registry.tables.emplace_back(entries, count);
}

std::span<const unsigned char> FindResourceBytes(LPCSTR type, LPCSTR name) {
  // Null would otherwise parse as integer id 0.
  if (!type || !name) return {};
  Key wantedType = ParseType(type);
  Key wantedName = ParseKey(name);
  Registry& registry = TheRegistry();
  std::lock_guard lock{registry.mutex};
  for (const auto& [entries, count] : registry.tables) {
    for (size_t i = 0; i < count; ++i) {
      const ResourceEntry& entry = entries[i];
      if (!entry.type || !entry.name || !entry.data) continue;
      // The first match wins, so an earlier table hides a later duplicate.
      if (SameKey(ParseType(entry.type), wantedType) && SameKey(ParseKey(entry.name), wantedName))
        return {entry.data, entry.size};
    }
  }
  return {};
}

std::vector<std::span<const unsigned char>> ResourcesOfType(LPCSTR type) {
  std::vector<std::span<const unsigned char>> found;
  if (!type) return found;
  Key wantedType = ParseType(type);
  Registry& registry = TheRegistry();
  std::lock_guard lock{registry.mutex};
  // Names are not compared here: entries with the same name are all returned, in registration
  // order.
  for (const auto& [entries, count] : registry.tables)
    for (size_t i = 0; i < count; ++i)
      if (entries[i].type && entries[i].data && SameKey(ParseType(entries[i].type), wantedType))
        found.emplace_back(entries[i].data, entries[i].size);
  return found;
}

}  // namespace platform
