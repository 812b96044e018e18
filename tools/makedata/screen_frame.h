// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the sticker screen: the bars around the page, the corner
// pieces that round the page's corners, and the page label strip.
#pragma once

#include <string>

#include "tools/makedata/lettering.h"
#include "tools/makedata/pixels.h"
#include "tools/makedata/screen_layout.h"

namespace makedata {

struct FramePictures {
  Bitmap screen;   // the whole 1024 x 768 frame as the program puts it together
  Bitmap bars;     // top bar above bottom bar, 1024 x 180
  Bitmap sides;    // left bar beside right bar, 180 x 588
  Bitmap corners;  // four 8 x 8 cells: top left, top right, bottom left, bottom right
};

FramePictures DrawFrame();

// The label strip: 26 cells of 196 x 40, cell p reading `label` ("Page %d")
// with p in it, for the pages.
Bitmap DrawPageLabels(Lettering& lettering, const std::string& label, const Bitmap& frame);

// What lies under a button: its faces are drawn over this so that their
// rounded corners blend into the frame.
Bitmap Backdrop(const Bitmap& under, Box area);

}  // namespace makedata
