// SPDX-License-Identifier: GPL-3.0-or-later
// The curved corners of a printed page: per row from the outermost one, how
// many pixels of each corner are painted over.
#pragma once

#include "graphics/memory_dib.h"

struct CornerMask {
  int rows;
  int entries[8];
};

// Black on the page itself, white on the outer corners of its frame.
constexpr CornerMask PageCornerMask{7, {7, 4, 3, 2, 1, 1, 1}};
constexpr CornerMask FrameCornerMask{6, {6, 4, 3, 2, 1, 1}};

// Paints the mask into all four corners of `bounds` (right and bottom give
// width and height) in `colour`, three bytes in stored order: blue, green, red.
void PaintCorners(CMemoryDIB* image, const RECT* bounds, const BYTE colour[3], const CornerMask& mask);
