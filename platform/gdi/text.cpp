// SPDX-License-Identifier: GPL-3.0-or-later
// Text output in the interface font: TextOutA and its measure. The glyphs come
// from the backend's font as coverage and are blended here in the text colour.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/common/ui_thread.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/kernel.h"

namespace platform::gdi {
namespace {

// Measures and draws single runs of text in the backend's interface font. Both calls turn the
// caller's pointer and length into a string view, where a null text becomes an empty run. TextOutA
// renders the run to a coverage bitmap, resolves the DC to a target view and, for each clip
// rectangle the text touches, fills the background if the mode is opaque and then blends the ink.
// The changed area is gathered across the clips and reported once, after the pixels are written.
std::string_view TextOf(LPCSTR text, int length) {
  if (!text) return {};
  return length < 0 ? std::string_view{text} : std::string_view{text, static_cast<size_t>(length)};
}

// Weighted mean of the two values; adding 127 before the division rounds to nearest. With under
// 200, ink 0 and coverage 64 the sum is 38200 + 127 = 38327, which gives 150 where plain
// truncation would give 149. Coverage 0 returns under and 255 returns ink exactly.
uint8_t Blend(uint8_t under, uint8_t ink, uint8_t coverage) {
  return static_cast<uint8_t>((under * (255 - coverage) + ink * coverage + 127) / 255);
}

void BlendPixel(const PixelView& view, int x, int y, uint32_t ink, uint8_t coverage) {
  uint8_t r = (ink >> 16) & 0xFF, g = (ink >> 8) & 0xFF, b = ink & 0xFF;
  if (view.format == PixelFormat::Xrgb32) {
    auto* p = reinterpret_cast<uint32_t*>(view.Row(y)) + x;
    uint32_t old = *p;
    *p = (uint32_t{Blend((old >> 16) & 0xFF, r, coverage)} << 16) |
         (uint32_t{Blend((old >> 8) & 0xFF, g, coverage)} << 8) | Blend(old & 0xFF, b, coverage);
  } else if (view.format == PixelFormat::Bgr24) {
    uint8_t* p = view.Row(y) + 3 * x;
    p[0] = Blend(p[0], b, coverage);
    p[1] = Blend(p[1], g, coverage);
    p[2] = Blend(p[2], r, coverage);
  }
}

}  // namespace
}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  if (!size || length < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  platform::AssertUiThread("GDI");
  if (!FindDC(hdc)) return FALSE;
  const backend::TextFont* font = backend::CurrentDriver().InterfaceFont(backend::kInterfaceFontPixels);
  if (!font) return FALSE;
  size->cx = font->Width(TextOf(text, length));
  size->cy = font->Height();
  return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  if (length < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const backend::TextFont* font = backend::CurrentDriver().InterfaceFont(backend::kInterfaceFontPixels);
  if (!font) return FALSE;
  backend::TextBitmap glyphs = font->Render(TextOf(text, length));

  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  DrawTarget to;
  if (!TargetOf(*dc, to)) return FALSE;
  // BlendPixel leaves other formats untouched, so they are refused before anything is drawn.
  if (to.view.format != PixelFormat::Xrgb32 && to.view.format != PixelFormat::Bgr24) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint32_t ink = XrgbOf(dc->textColor);
  RECT box{x + to.origin.x, y + to.origin.y, x + to.origin.x + glyphs.width, y + to.origin.y + glyphs.height};
  RECT damage{};
  bool any = false;
  for (const RECT& clip : to.clip) {
    RECT part;
    if (!IntersectRects(box, clip, part)) continue;
    damage = any ? UnionRects(damage, part) : part;
    any = true;
    // The fill has to come before the glyph loop, or it would cover the blended ink.
    if (dc->bkMode == OPAQUE)
      FillBlock(to.view, part.left, part.top, part.right - part.left, part.bottom - part.top, XrgbOf(dc->bkColor));
    for (int py = part.top; py < part.bottom; ++py) {
      // Rows count from box.top, not part.top, so clipped text keeps its place: with box.top 10
      // and part.top 14, the first row read is glyph row 4.
      const uint8_t* row = glyphs.coverage.data() + static_cast<size_t>(py - box.top) * glyphs.width;
      for (int px = part.left; px < part.right; ++px)
        if (uint8_t c = row[px - box.left]) BlendPixel(to.view, px, py, ink, c);
    }
  }
  if (any) ReportDamage(to.surface, damage);
  return TRUE;
}
