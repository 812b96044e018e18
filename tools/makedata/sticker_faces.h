// SPDX-License-Identifier: GPL-3.0-or-later
// The sticker buttons' faces: four 60 x 60 cells side by side (normal,
// pointer over, pressed, chosen), each a rounded tile in the sheet's colour
// with the sticker on it.
#pragma once

#include "tools/makedata/pixels.h"

namespace makedata {

enum FaceCell { kFaceNormal, kFaceOver, kFacePressed, kFaceChosen, kFaceCells };

// `under` is what the frame shows beneath the button (60 x 60).
Bitmap DrawStickerFace(const SoftImage& sticker, Colour sheetColour, const Bitmap& under);

}  // namespace makedata
