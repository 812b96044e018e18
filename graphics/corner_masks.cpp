// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/corner_masks.h"

#include <cstring>

// Mirrors each mask entry into the four corners: with a width of 100, entry 7 paints columns 0 to
// 6 and 93 to 99. Pixels outside the image are skipped.
void PaintCorners(CMemoryDIB* image, const RECT* bounds, const BYTE colour[3], const CornerMask& mask) {
  int w = bounds->right, h = bounds->bottom;
  auto paint = [&](int x, int y) {
    if (BYTE* pixel = image->GetPixelPtr(x, y)) std::memcpy(pixel, colour, 3);
  };
  for (int i = 0; i < mask.rows; ++i) {
    int k = mask.entries[i];
    for (int c = 0; c < k; ++c) {
      paint(c, i);
      paint(c, h - 1 - i);
      paint(w - 1 - c, i);
      paint(w - 1 - c, h - 1 - i);
    }
  }
}
