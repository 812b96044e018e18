// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/screen_layout.h"

#include <cstdio>

namespace makedata {

// Builds file name stems from a prefix and zero-padded numbers: b with sheet 3, place 7 gives
// b0307; number 15 gives b0015.
std::string StickerFileStem(char prefix, int sheet, int place) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%02d%02d", prefix, sheet, place);
  return name;
}

std::string NumberedStem(char prefix, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%04d", prefix, number);
  return name;
}

}  // namespace makedata
