// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/page_backgrounds.h"

namespace makedata {

std::array<Bitmap, kPages> DrawPageBackgrounds() {
  using Scene = void (*)(const Canvas&);
  // in sheet order: animals, farm, sea, food, vehicles, nature, toys, party
  constexpr std::array<Scene, kPages> kScenes{DrawMeadow,     DrawFarm,         DrawSeabed,  DrawPicnic,
                                             DrawTownStreet, DrawForestAndSky, DrawToyRoom, DrawParty};
  std::array<Bitmap, kPages> out;
  for (size_t i = 0; i < out.size(); ++i) {
    Canvas c(kPageWidth, kPageHeight);
    kScenes[i](c);
    out[i] = c.Opaque({1, 1, 1});
  }
  return out;
}

// The paint covers the whole canvas, not just the part above the horizon, so the ground has to be
// drawn afterwards.
void Sky(const Canvas& c, double horizon, Colour top, Colour bottom) {
  c.VerticalGradient(0, horizon, top, bottom);
  cairo_paint(c.cr());
}

}  // namespace makedata
