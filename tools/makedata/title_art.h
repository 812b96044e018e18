// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen: its 8 x 8 background tile and the 460 x 468 title picture.
#pragma once

#include <string>
#include <vector>

#include "tools/makedata/die_cut.h"
#include "tools/makedata/lettering.h"
#include "tools/makedata/pixels.h"

namespace makedata {

Bitmap DrawTitleTile();

// The tiled screen behind the title picture, 1024 x 768.
Bitmap TiledTitleScreen(const Bitmap& tile);

// `stickers` are all stickers in sticker-number order; a few decorate the picture.
// The Start button's place is left calm. `subtitle` goes under the name.
Bitmap DrawTitlePicture(Lettering& lettering, const std::string& subtitle, const std::vector<DieCutSticker>& stickers,
                        const Bitmap& tiledScreen);

}  // namespace makedata
