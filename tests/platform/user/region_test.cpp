// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/region.h"

using platform::user::Region;

namespace {

// Checks Region pixel by pixel against lists of expected rectangles, so a test does not depend on
// how the region cuts itself up. Mismatch returns the first disagreement as text and an empty
// string for a match, so comparing it with "" makes a failed check print its own explanation, with
// the rectangles written out by Describe.
std::string Describe(const std::vector<RECT>& rects) {
  std::string text;
  for (const RECT& r : rects)
    text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom) + ")";
  return text.empty() ? "nothing" : text;
}

// Half-open on both axes: {0,0,10,10} holds x from 0 to 9, so {10,0,20,10} touches it without
// sharing a pixel.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Empty when the region's rectangles are disjoint and cover exactly the
// pixels of `expected`; how they are cut up is the region's own business.
std::string Mismatch(const Region& region, const std::vector<RECT>& expected) {
  const std::vector<RECT>& rects = region.Rects();
  for (size_t i = 0; i < rects.size(); ++i) {
    if (platform::user::IsEmptyRect(rects[i])) return "an empty rectangle in " + Describe(rects);
    for (size_t j = i + 1; j < rects.size(); ++j)
      if (!platform::user::IsEmptyRect(platform::user::IntersectRects(rects[i], rects[j])))
        return "overlapping rectangles in " + Describe(rects);
  }
  // The scan spans the region's bounds and the expected rectangles together; either one alone
  // would miss extra pixels outside the other.
  RECT bounds = region.Bounds();
  for (const RECT& r : expected) bounds = platform::user::UnionRects(bounds, r);
  for (int y = bounds.top; y < bounds.bottom; ++y)
    for (int x = bounds.left; x < bounds.right; ++x) {
      bool wanted = false, held = false;
      for (const RECT& r : expected) wanted = wanted || Inside(r, x, y);
      for (const RECT& r : rects) held = held || Inside(r, x, y);
      if (held != wanted)
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + (wanted ? " missing from " : " extra in ") +
               Describe(rects) + ", expected " + Describe(expected);
    }
  return "";
}

TEST(Region, UnionSubtractAndIntersectCoverTheRightPixels) {
  struct Case {
    RECT add1, add2, cut;
    std::vector<RECT> afterAdd, afterCut;
  };
  // Expected lists may overlap, as a pixel counts once however many rectangles hold it. In the
  // second case, cutting 2 by 2 pixels out of 100 leaves 20 + 60 + 4 + 12 = 96.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {0, 0, 0, 0},
       {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 10, 10}, {5, 5, 15, 15}}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, {2, 2, 4, 4},
       {{0, 0, 10, 10}}, {{0, 0, 10, 2}, {0, 4, 10, 10}, {0, 2, 2, 4}, {4, 2, 10, 4}}},
      {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10},
       {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 5, 10}, {25, 0, 30, 10}}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {-5, -5, 50, 50}, {{0, 0, 20, 10}}, {}},
  };
  for (const Case& c : cases) {
    Region region;
    region.Add(c.add1);
    region.Add(c.add2);
    EXPECT_EQ(Mismatch(region, c.afterAdd), "");
    region.Subtract(c.cut);
    EXPECT_EQ(Mismatch(region, c.afterCut), "");
  }
  Region region{RECT{0, 0, 10, 10}};
  region.Intersect(RECT{5, 5, 20, 20});
  EXPECT_EQ(Mismatch(region, {{5, 5, 10, 10}}), "");
  // y = 5 lies inside, so x = 10 alone decides the answer.
  EXPECT_FALSE(region.Contains(10, 5)) << "right and bottom are exclusive";
}

}  // namespace
