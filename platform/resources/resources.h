// SPDX-License-Identifier: GPL-3.0-or-later
// The program's resources, compiled into the executable from resources/manifest.txt.
// Internal to the layer: the Win32 loaders (LoadBitmapA, LoadImageA, LoadIconA,
// PlaySoundA) find their bytes here.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/types.h"

namespace platform {

// One resource: its type and name as written in the manifest ("WAVE", "#2" or
// "BITMAP" for RT_BITMAP, ...; "PeelWAVE", "#100", ...) and its bytes.
struct ResourceEntry {
  const char* type;
  const char* name;
  const unsigned char* data;
  size_t size;
};

// Adds a table of resources; the generated resource file of a program calls
// this from a static initialiser, and tests may call it with their own table.
void RegisterResources(const ResourceEntry* entries, size_t count);

// The bytes of the resource of that type and name. Both may be integers
// (MAKEINTRESOURCE, or a text "#123") or texts compared without regard to case;
// the RT_ integer types match their manifest names. Empty when there is none.
std::span<const unsigned char> FindResourceBytes(LPCSTR type, LPCSTR name);
// The bytes of every resource of that type registered so far.
std::vector<std::span<const unsigned char>> ResourcesOfType(LPCSTR type);

}  // namespace platform
