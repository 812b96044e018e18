// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user/region.h"

#include <algorithm>

namespace platform::user {

// Rectangle arithmetic, and the pixel sets built on it. Right and bottom edges are exclusive, so
// rectangles that only share an edge don't overlap. Region keeps its list non-empty and disjoint
// piece by piece: Add stores just what is not yet covered, Subtract splits what it cuts, and both
// rely on SubtractInto.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that don't meet give crossed edges here; callers get a plain zero rectangle
  // instead.
  if (IsEmptyRect(r)) return RECT{0, 0, 0, 0};
  return r;
}

RECT UnionRects(const RECT& a, const RECT& b) {
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT OffsetRectBy(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

namespace {
// The parts of `r` outside `cut`, as at most four rectangles.
void SubtractInto(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
  RECT overlap = IntersectRects(r, cut);
  if (IsEmptyRect(overlap)) {
    out.push_back(r);
    return;
  }
  // The strips above and below take the full width, those at the sides only the overlap's height,
  // so none overlap. Cutting (4,4,6,6) from (0,0,10,10) leaves (0,0,10,4), (0,6,10,10), (0,4,4,6)
  // and (6,4,10,6).
  if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
  if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
  if (r.left < overlap.left) out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < r.right) out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
}
}  // namespace

void Region::Add(const RECT& r) {
  if (IsEmptyRect(r)) return;
  std::vector<RECT> pieces{r};
  for (const RECT& existing : m_rects) {
    std::vector<RECT> rest;
    // Each existing rectangle trims what is left of the new one; once nothing is left, the region
    // already covers it.
    for (const RECT& piece : pieces) SubtractInto(piece, existing, rest);
    pieces.swap(rest);
    if (pieces.empty()) return;
  }
  m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
  // A single rectangle that covers everything keeps the list short for the
  // common case of a whole-window invalidation after many small ones.
  RECT bounds = Bounds();
  long long area = 0;
  for (const RECT& piece : m_rects)
    area += static_cast<long long>(piece.right - piece.left) * (piece.bottom - piece.top);
  // Equal areas prove there are no gaps only because the pieces are disjoint. (0,0,10,10) and
  // (10,0,20,10) add up to 200, as do their bounds, and become (0,0,20,10).
  if (area == static_cast<long long>(bounds.right - bounds.left) * (bounds.bottom - bounds.top))
    m_rects.assign(1, bounds);
}

void Region::Add(const Region& other) {
  for (const RECT& r : other.m_rects) Add(r);
}

void Region::Subtract(const RECT& r) {
  if (IsEmptyRect(r) || m_rects.empty()) return;
  std::vector<RECT> rest;
  for (const RECT& piece : m_rects) SubtractInto(piece, r, rest);
  m_rects.swap(rest);
}

void Region::Intersect(const RECT& r) {
  std::vector<RECT> kept;
  for (const RECT& piece : m_rects) {
    RECT overlap = IntersectRects(piece, r);
    if (!IsEmptyRect(overlap)) kept.push_back(overlap);
  }
  m_rects.swap(kept);
}

void Region::Intersect(const Region& other) {
  Region result;
  for (const RECT& r : other.m_rects) {
    Region part = *this;
    part.Intersect(r);
    // Both lists are disjoint, so their pairwise overlaps are too and can be appended without Add.
    result.m_rects.insert(result.m_rects.end(), part.m_rects.begin(), part.m_rects.end());
  }
  m_rects.swap(result.m_rects);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : m_rects) r = OffsetRectBy(r, dx, dy);
}

RECT Region::Bounds() const {
  RECT bounds{0, 0, 0, 0};
  // UnionRects skips the empty starting rectangle, so the bounds aren't stretched to the origin.
  for (const RECT& r : m_rects) bounds = UnionRects(bounds, r);
  return bounds;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : m_rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

}  // namespace platform::user
