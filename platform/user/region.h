// SPDX-License-Identifier: GPL-3.0-or-later
// A set of pixels kept as disjoint rectangles: update regions, visible
// regions of window DCs and the changed parts of the screen.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform::user {

bool IsEmptyRect(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);
RECT UnionRects(const RECT& a, const RECT& b);
RECT OffsetRectBy(const RECT& r, int dx, int dy);

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { Add(r); }

  void Add(const RECT& r);
  void Add(const Region& other);
  void Subtract(const RECT& r);
  void Intersect(const RECT& r);
  void Intersect(const Region& other);
  void Offset(int dx, int dy);
  void Clear() { m_rects.clear(); }

  bool Empty() const { return m_rects.empty(); }
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  const std::vector<RECT>& Rects() const { return m_rects; }

 private:
  std::vector<RECT> m_rects;
};

}  // namespace platform::user
