// SPDX-License-Identifier: GPL-3.0-or-later
// The four corner pieces that frame every page: four cells of one picture,
// each shown at its own corner, above every sticker.
#pragma once

#include <cstdint>

struct CornerPieceDesc {
  int32_t rows;
  int32_t columns;
  int32_t row;
  int32_t column;
  int32_t x;
  int32_t y;
  int32_t depth;
  char fileName[64];
};

constexpr int CornerPieceCount = 4;
extern const CornerPieceDesc CornerPieces[CornerPieceCount];
