// SPDX-License-Identifier: GPL-3.0-or-later
// The eight page backgrounds, of the page's size, one for each sheet's theme. Drawn in
// code, bright but calm, so that stickers stand out on them.
#pragma once

#include <array>

#include "tools/makedata/canvas.h"
#include "tools/makedata/pixels.h"
#include "tools/makedata/screen_layout.h"

namespace makedata {

inline constexpr int kPageWidth = kPageArea.width, kPageHeight = kPageArea.height;

std::array<Bitmap, kPages> DrawPageBackgrounds();

// One drawing function per scene, on a canvas of the page's size.
void DrawMeadow(const Canvas& c);
void DrawFarm(const Canvas& c);
void DrawSeabed(const Canvas& c);
void DrawPicnic(const Canvas& c);
void DrawTownStreet(const Canvas& c);
void DrawForestAndSky(const Canvas& c);
void DrawToyRoom(const Canvas& c);
void DrawParty(const Canvas& c);

// Shared by the outdoor scenes: a sky from top to the horizon.
void Sky(const Canvas& c, double horizon, Colour top, Colour bottom);

}  // namespace makedata
