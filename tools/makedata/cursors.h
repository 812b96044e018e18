// SPDX-License-Identifier: GPL-3.0-or-later
// The six 32 x 32 monochrome pointer shapes with their hot spots.
#pragma once

#include <array>

#include "tools/makedata/dib_files.h"

namespace makedata {

struct CursorArt {
  const char* file;
  int hotX, hotY;
  CursorShape shape;
};

// Arrow, pointing hand, open hand, hourglass, bold X, left-right arrow.
std::array<CursorArt, 6> DrawCursors();

}  // namespace makedata
