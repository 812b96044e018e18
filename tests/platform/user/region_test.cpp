#include <gtest/gtest.h>

#include "platform/user/region.h"

using platform::user::Region;

namespace {
long long Area(const Region& region) {
  long long area = 0;
  for (const RECT& r : region.Rects()) area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
  return area;
}
}  // namespace

TEST(Region, UnionSubtractAndIntersectKeepPixelCounts) {
  struct Case {
    RECT add1, add2, cut;
    long long areaAfterAdd, areaAfterCut;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {0, 0, 0, 0}, 175, 175},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, {2, 2, 4, 4}, 100, 96},
      {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}, 200, 100},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {-5, -5, 50, 50}, 200, 0},
  };
  for (const Case& c : cases) {
    Region region;
    region.Add(c.add1);
    region.Add(c.add2);
    EXPECT_EQ(Area(region), c.areaAfterAdd);
    region.Subtract(c.cut);
    EXPECT_EQ(Area(region), c.areaAfterCut);
  }
  Region region{RECT{0, 0, 10, 10}};
  region.Intersect(RECT{5, 5, 20, 20});
  EXPECT_EQ(Area(region), 25);
  EXPECT_TRUE(region.Contains(5, 5));
  EXPECT_FALSE(region.Contains(10, 5)) << "right and bottom are exclusive";
}
