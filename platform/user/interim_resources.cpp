// Interim: the resource table's look-up while the resources area is not in
// the tree; platform/user/CMakeLists.txt leaves it out once it is.
#include <strings.h>

#include <string>
#include <vector>

#include "platform/resources/resources.h"

namespace {

std::vector<platform::ResourceEntry>& Entries() {
  static std::vector<platform::ResourceEntry> entries;
  return entries;
}

std::string Key(LPCSTR text, bool isType) {
  if (IS_INTRESOURCE(text)) {
    unsigned id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(text));
    if (isType) {
      switch (id) {
        case 1: return "CURSOR";
        case 2: return "BITMAP";
        case 3: return "ICON";
        default: break;
      }
    }
    return "#" + std::to_string(id);
  }
  return text;
}

}  // namespace

namespace platform {

void RegisterResources(const ResourceEntry* entries, size_t count) {
  Entries().insert(Entries().end(), entries, entries + count);
}

std::span<const unsigned char> FindResourceBytes(LPCSTR type, LPCSTR name) {
  std::string typeKey = Key(type, true), nameKey = Key(name, false);
  for (const ResourceEntry& e : Entries())
    if (strcasecmp(e.type, typeKey.c_str()) == 0 && strcasecmp(e.name, nameKey.c_str()) == 0) return {e.data, e.size};
  return {};
}

}  // namespace platform
