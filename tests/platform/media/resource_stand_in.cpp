// SPDX-License-Identifier: GPL-3.0-or-later
// The resource table for the audio scenario while the layer's own is absent
// from the build: a plain list searched by type and name without regard to case.
#include <strings.h>

#include <vector>

#include "platform/resources/resources.h"

namespace platform {

namespace {
std::vector<ResourceEntry>& Table() {
  static std::vector<ResourceEntry> table;
  return table;
}
}  // namespace

void RegisterResources(const ResourceEntry* entries, size_t count) { Table().insert(Table().end(), entries, entries + count); }

std::span<const unsigned char> FindResourceBytes(LPCSTR type, LPCSTR name) {
  if (IS_INTRESOURCE(type) || IS_INTRESOURCE(name)) return {};
  for (const ResourceEntry& entry : Table())
    if (strcasecmp(entry.type, type) == 0 && strcasecmp(entry.name, name) == 0) return {entry.data, entry.size};
  return {};
}

}  // namespace platform
