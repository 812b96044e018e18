// SPDX-License-Identifier: GPL-3.0-or-later
// The layout records of the sticker screen's buttons, made from their places.
#include "screens/sticker_screen.h"

namespace {

template <size_t Count>
constexpr std::array<ButtonLayout, Count> LayoutOf(const std::array<ButtonPlace, Count>& places) {
  std::array<ButtonLayout, Count> layout{};
  for (size_t i = 0; i < Count; ++i) {
    const ButtonPlace& p = places[i];
    layout[i] = {nullptr, p.edge, p.id, p.x, p.y, p.width, p.height};
  }
  return layout;
}

}  // namespace

constinit std::array<ButtonLayout, ToolPlaces.size()> ToolLayout = LayoutOf(ToolPlaces);
constinit std::array<ButtonLayout, TabPlaces.size()> TabLayout = LayoutOf(TabPlaces);
constinit std::array<ButtonLayout, StickerPlaces.size()> StickerLayout = LayoutOf(StickerPlaces);
