// SPDX-License-Identifier: GPL-3.0-or-later
// BitBlt, StretchDIBits and FillRect: clipping and coordinate work here, the
// pixel loops in pixels.cpp.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/common/ui_thread.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/kernel.h"

namespace platform::gdi {
namespace {

// Coordinates beyond this are refused rather than overflowing the arithmetic.
constexpr int64_t kCoordinateLimit = 1 << 27;

// Both ends are exclusive, so a value that passes is at most 134217727 in magnitude. Two such
// values add up to less than 2^28, which still fits a LONG.
bool InRange(int64_t value) { return value > -kCoordinateLimit && value < kCoordinateLimit; }

// Accumulates the rectangles written to a window surface and reports their
// bounding box once.
class Damage {
 public:
  explicit Damage(Surface* surface) : m_surface{surface} {}
  // Runs when the drawing call returns, after its last row is written. A call whose clipping left
  // nothing reports nothing.
  ~Damage() {
    if (m_any) ReportDamage(m_surface, m_bounds);
  }
  void Add(const RECT& r) {
    // The first rectangle replaces the zeroed bounds instead of being joined to them, so (0, 0) is
    // not drawn into the box. {10, 10, 20, 20} followed by {30, 5, 40, 15} gives {10, 5, 40, 20}.
    m_bounds = m_any ? UnionRects(m_bounds, r) : r;
    m_any = true;
  }

 private:
  Surface* m_surface;
  RECT m_bounds{};
  bool m_any{false};
};

// Maps destination indexes first .. first + count - 1 (relative to the start
// of the destination extent of `dstLength`) onto the source extent that starts
// at `srcFirst` with `srcLength` pixels, nearest neighbour by pixel centres;
// -1 where the source index falls outside 0 .. srcLimit - 1.
std::vector<int> NearestMap(int64_t first, int64_t count, int64_t dstLength, int64_t srcFirst, int64_t srcLength,
                            bool mirror, int srcLimit) {
  std::vector<int> map(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    // This is (first + i + 0.5) * srcLength / dstLength, with both sides doubled to stay in
    // integers. Two source pixels over four destination pixels give 0, 0, 1, 1; four over two give
    // 1, 3. dstLength must not be 0.
    int64_t s = ((first + i) * 2 + 1) * srcLength / (2 * dstLength);
    int64_t index = srcFirst + (mirror ? srcLength - 1 - s : s);
    // The index moves in one direction along the map, so entries of -1 can stand only at its two
    // ends. TrimInvalid depends on that.
    map[static_cast<size_t>(i)] = index >= 0 && index < srcLimit ? static_cast<int>(index) : -1;
  }
  return map;
}

// The part [lo, hi) of a monotonic map whose entries are all valid.
void TrimInvalid(const std::vector<int>& map, int& lo, int& hi) {
  while (lo < hi && map[lo] < 0) ++lo;
  while (hi > lo && map[hi - 1] < 0) --hi;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL BitBlt(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  platform::AssertUiThread("GDI");
  DeviceContext* dstDC = FindDC(dst);
  // The source is looked up only once the destination is found, so the last error belongs to the
  // first handle that failed.
  DeviceContext* srcDC = dstDC ? FindDC(src) : nullptr;
  if (!srcDC) return FALSE;
  if (rop != SRCCOPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Of the source, only the view and origin are used. Its clip list does not limit what is read.
  DrawTarget to, from;
  if (!TargetOf(*dstDC, to) || !TargetOf(*srcDC, from)) return FALSE;
  if (!IsWritable(to.view.format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // An empty block counts as success, but only after the handles, the operation and the target
  // format have passed their checks.
  if (width <= 0 || height <= 0) return TRUE;

  // Cut the source block to the source picture; the destination shrinks with it.
  int64_t sx = int64_t{xSrc} + from.origin.x, sy = int64_t{ySrc} + from.origin.y;
  int64_t dx = int64_t{xDst} + to.origin.x, dy = int64_t{yDst} + to.origin.y;
  int64_t w = width, h = height;
  // The destination moves right by as much as the source lacked on the left. With sx = -3, dx = 10
  // and w = 8, the result is dx = 13, w = 5, sx = 0. sx has to be cleared last, because both
  // adjustments read it.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min<int64_t>(w, from.view.width - sx);
  h = std::min<int64_t>(h, from.view.height - sy);
  // A source start beyond the picture makes w or h negative here. The range test must come before
  // the casts to LONG below.
  if (w <= 0 || h <= 0 || !InRange(dx) || !InRange(dy)) return TRUE;

  MonoRule rule;
  bool monoSource = from.view.format == PixelFormat::Mono1;
  bool monoTarget = to.view.format == PixelFormat::Mono1;
  // Going from monochrome to colour, 0 bits take the destination DC's text colour and 1 bits its
  // background colour. In the other direction, pixels equal to the source DC's background colour
  // become 1 and the rest 0.
  if (monoSource && !monoTarget) {
    rule.monoZero = XrgbOf(dstDC->textColor);
    rule.monoOne = XrgbOf(dstDC->bkColor);
  } else if (!monoSource && monoTarget) {
    rule.monoKey = XrgbOf(srcDC->bkColor);
  }

  RECT block{static_cast<LONG>(dx), static_cast<LONG>(dy), static_cast<LONG>(dx + w), static_cast<LONG>(dy + h)};
  Damage damage{to.surface};
  for (const RECT& clip : to.clip) {
    RECT part;
    if (!IntersectRects(block, clip, part)) continue;
    // The source start shifts by as much as the clip cut off, so pixels keep their partners: with
    // dx = 13, sx = 0 and part.left = 20, reading starts at column 7.
    CopyBlock(to.view, part.left, part.top, from.view, static_cast<int>(sx + (part.left - dx)),
              static_cast<int>(sy + (part.top - dy)), part.right - part.left, part.bottom - part.top, rule);
    damage.Add(part);
  }
  return TRUE;
}

int StretchDIBits(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
                  const VOID* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  if (rop != SRCCOPY || usage != DIB_RGB_COLORS || !bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DibFormat dib;
  // The caller passes no length for the header, so a huge bound stands in for it. A null info is
  // announced as 0 bytes.
  if (!ParseDibInfo(info, info ? std::numeric_limits<size_t>::max() / 2 : 0, dib)) return 0;
  DrawTarget to;
  if (!TargetOf(*dc, to)) return 0;
  if (!IsWritable(to.view.format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (wDst == 0 || hDst == 0 || wSrc == 0 || hSrc == 0) return 0;

  // The source rectangle in picture rows counted from the top: a bottom-up
  // DIB measures ySrc upwards from its bottom row, a top-down one downwards.
  int64_t srcLeft = std::min<int64_t>(xSrc, int64_t{xSrc} + wSrc), srcWidth = std::llabs(wSrc);
  int64_t srcHeight = std::llabs(hSrc);
  // With a bottom-up DIB of 100 rows, ySrc = 10 and hSrc = 20, the top is 100 - 30 = 70, so
  // picture rows 70 to 89 are used. A top-down DIB would start at row 10.
  int64_t srcTop = dib.bottomUp ? dib.height - std::max<int64_t>(ySrc, int64_t{ySrc} + hSrc)
                                : std::min<int64_t>(ySrc, int64_t{ySrc} + hSrc);
  // A negative extent reaches back from its start: xDst = 50 with wDst = -20 covers 30 to 49,
  // before the origin is added.
  int64_t dstLeft = std::min<int64_t>(xDst, int64_t{xDst} + wDst) + to.origin.x, dstWidth = std::llabs(wDst);
  int64_t dstTop = std::min<int64_t>(yDst, int64_t{yDst} + hDst) + to.origin.y, dstHeight = std::llabs(hDst);
  // Negative extents on both sides cancel out; the picture is mirrored only when the signs differ.
  bool mirrorX = (wDst < 0) != (wSrc < 0);
  bool mirrorY = (hDst < 0) != (hSrc < 0);
  if (!InRange(srcLeft) || !InRange(srcTop) || !InRange(dstLeft) || !InRange(dstTop) || !InRange(srcWidth) ||
      !InRange(srcHeight) || !InRange(dstWidth) || !InRange(dstHeight))
    return 0;

  // Only destination pixels on the target need a source index.
  RECT block{static_cast<LONG>(dstLeft), static_cast<LONG>(dstTop), static_cast<LONG>(dstLeft + dstWidth),
             static_cast<LONG>(dstTop + dstHeight)};
  RECT onTarget;
  // Output that misses the target altogether still counts as success and returns the DIB's full
  // height, as at the end.
  if (!IntersectRects(block, {0, 0, to.view.width, to.view.height}, onTarget)) return dib.height;
  std::vector<int> columns = NearestMap(onTarget.left - dstLeft, onTarget.right - onTarget.left, dstWidth, srcLeft,
                                        srcWidth, mirrorX, dib.width);
  std::vector<int> rows = NearestMap(onTarget.top - dstTop, onTarget.bottom - onTarget.top, dstHeight, srcTop,
                                     srcHeight, mirrorY, dib.height);

  PixelView from = ViewOfDib(dib, bits);
  MonoRule rule;
  // Matters for a monochrome target, where pixels of this colour become 1 bits. The DIB has no DC
  // of its own, so the destination's background colour is used.
  rule.monoKey = XrgbOf(dc->bkColor);
  Damage damage{to.surface};
  for (const RECT& clip : to.clip) {
    RECT part;
    if (!IntersectRects(onTarget, clip, part)) continue;
    // These are positions in the two maps, which start at onTarget's corner and not at the clip's.
    int c0 = part.left - onTarget.left, c1 = part.right - onTarget.left;
    int r0 = part.top - onTarget.top, r1 = part.bottom - onTarget.top;
    // StretchBlock uses map entries as offsets without checking them, so every -1 must be cut off
    // before the call.
    TrimInvalid(columns, c0, c1);
    TrimInvalid(rows, r0, r1);
    if (c0 >= c1 || r0 >= r1) continue;
    StretchBlock(to.view, onTarget.left + c0, onTarget.top + r0, c1 - c0, r1 - r0, from, columns.data() + c0,
                 rows.data() + r0, rule);
    damage.Add({onTarget.left + c0, onTarget.top + r0, onTarget.left + c1, onTarget.top + r1});
  }
  return dib.height;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  GdiObject* object = FindObjectOfType(brush, ObjectType::Brush);
  if (!object) return 0;
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DrawTarget to;
  if (!TargetOf(*dc, to)) return 0;
  if (!IsWritable(to.view.format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A hollow brush paints nothing and still succeeds, once the DC, rectangle and target have been
  // checked.
  if (object->hollow) return 1;
  int64_t left = int64_t{rect->left} + to.origin.x, top = int64_t{rect->top} + to.origin.y;
  int64_t right = int64_t{rect->right} + to.origin.x, bottom = int64_t{rect->bottom} + to.origin.y;
  // The sums are made in 64 bits and then clamped, so a right edge of 2147483647 with an origin of
  // 10 stays at 2147483647 instead of wrapping negative. No source position depends on these
  // corners, so clamping cannot shift any picture content.
  RECT area{static_cast<LONG>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)),
            static_cast<LONG>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX)),
            static_cast<LONG>(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)),
            static_cast<LONG>(std::clamp<int64_t>(bottom, INT32_MIN, INT32_MAX))};
  uint32_t color = XrgbOf(object->color);
  Damage damage{to.surface};
  for (const RECT& clip : to.clip) {
    RECT part;
    if (!IntersectRects(area, clip, part)) continue;
    FillBlock(to.view, part.left, part.top, part.right - part.left, part.bottom - part.top, color);
    damage.Add(part);
  }
  return 1;
}
