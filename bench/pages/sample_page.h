// SPDX-License-Identifier: GPL-3.0-or-later
// A page made from generated pictures, for the benchmarks and the page demo:
// a background, the corner sheet and round die-cut stickers with an arrow that
// shows which way they face, written as data image files into a directory.
#pragma once

#include <filesystem>

#include "graphics/anim_view.h"
#include "pages/anim_doc.h"

namespace sample {

constexpr int StickerSide = 110;

// Writes the page 1 background, the corner sheet and the pictures of stickers
// 0 .. stickers - 1 below `directory`, which becomes the application directory.
void WritePictures(const std::filesystem::path& directory, int stickers);

// Sets up page 1 with its corner pieces, then adds `stickers` stickers spread
// over the page, every third one flipped.
void BuildPage(CAnimDoc& doc, CAnimView& view, int stickers);

}  // namespace sample
