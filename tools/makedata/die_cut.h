// SPDX-License-Identifier: GPL-3.0-or-later
// The die-cut sticker look: a white border a few pixels wide around the motif
// (holes inside it filled), a slight grey rim below and to the right, keyed
// hard on magenta.
#pragma once

#include "tools/makedata/pixels.h"

namespace makedata {

struct DieCutSticker {
  SoftImage soft;  // soft edges, for scaling into button faces and pictures
  Bitmap keyed;    // what goes onto the page
};

inline constexpr int kRimOffset = 2;

DieCutSticker DieCut(const SoftImage& motif, int borderWidth);

}  // namespace makedata
