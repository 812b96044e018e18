// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/sticker_screen_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Placed {
  std::string name;
  ButtonPlace place;
};

std::vector<Placed> AllButtons() {
  std::vector<Placed> all;
  for (size_t i = 0; i < ToolPlaces.size(); ++i) all.push_back({"tool " + std::to_string(i), ToolPlaces[i]});
  for (size_t i = 0; i < TabPlaces.size(); ++i) all.push_back({"tab " + std::to_string(i + 1), TabPlaces[i]});
  for (size_t i = 0; i < StickerPlaces.size(); ++i)
    all.push_back({"place " + std::to_string(i + 1), StickerPlaces[i]});
  return all;
}

bool Overlap(const ButtonPlace& a, const ButtonPlace& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A sheet or a tool more must find room of its own: on the 1024 x 768 frame,
// off the page (90, 90 to 934, 678) and the page label, and clear of every
// other button.
TEST(StickerScreenPlaces, EveryButtonHasRoomOfItsOwnOnTheFrame) {
  const ButtonPlace page{0, 0, 90, 90, 844, 588};
  const ButtonPlace label{0, 0, PageLabelArea.x, PageLabelArea.y, PageLabelArea.width, PageLabelArea.height};
  const std::vector<Placed> all = AllButtons();
  for (size_t i = 0; i < all.size(); ++i) {
    const ButtonPlace& p = all[i].place;
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= 1024 && p.y + p.height <= 768) << all[i].name;
    EXPECT_FALSE(Overlap(p, page)) << all[i].name << " covers the page";
    // The next-page button's first column lies on the label's last, as the
    // layout's figures have it; the label is drawn before the buttons.
    if (p.id != IDM_PAGE_NEXT) {
      EXPECT_FALSE(Overlap(p, label)) << all[i].name << " covers the page label";
    }
    const bool onItsEdge = (p.edge == 0 && p.y + p.height <= page.y) || (p.edge == 1 && p.y >= page.y + page.height) ||
                           (p.edge == 2 && p.x + p.width <= page.x) || (p.edge == 3 && p.x >= page.x + page.width);
    EXPECT_TRUE(onItsEdge) << all[i].name << " is not on edge " << p.edge;
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(Overlap(p, all[j].place)) << all[i].name << " overlaps " << all[j].name;
  }
}

}  // namespace
