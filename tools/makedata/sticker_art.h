// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the 224 stickers of the sticker list.
#pragma once

#include <vector>

#include "tools/makedata/die_cut.h"

namespace makedata {

// In sticker-number order. Throws when the emoji font lacks a picture.
std::vector<DieCutSticker> RenderStickers();

}  // namespace makedata
