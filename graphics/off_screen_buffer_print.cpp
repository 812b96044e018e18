// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the back buffer: the page with curved corners inside a thin black
// frame whose own corners are cut off, stretched onto the printer.
#include <cstring>
#include <memory>

#include "graphics/corner_masks.h"
#include "graphics/off_screen_buffer_view.h"
#include "settings/log.h"

// Renders the whole back buffer, sets it into a bitmap four pixels wider and higher, and stretches
// that onto the printer. The page's corners are painted into the back buffer itself, not into a
// copy. The right and bottom of the placement are used as width and height.
void COffScreenBufferView::Print(HDC printer, const RECT* placement) {
  RECT whole;
  GetBounds(&whole);
  Render(&whole);
  DrawToPrinter(printer, placement);
}

void COffScreenBufferView::DrawToPrinter(HDC printer, const RECT* placement) {
  CMemoryDIB* buffer = GetBuffer();
  const int W = buffer ? buffer->GetWidth() : 0;
  const int H = buffer ? buffer->GetHeight() : 0;
  WriteLog("rcDIB.left %i top %i right %i bottom %i", 0, 0, W, H);
  WriteLog("rcDraw->left %i top %i right %i bottom %i", static_cast<int>(placement->left),
           static_cast<int>(placement->top), static_cast<int>(placement->right), static_cast<int>(placement->bottom));
  WriteLog("COffScreenBufferView::DrawToPrinter: Using StretchDIBits to draw");
  if (!buffer) return;

  auto framed = std::make_unique<CMemoryDIB>(W + 4, H + 4);
  if (!framed->GetPixels()) return;
  // Zero bytes are black, which leaves a border two pixels wide around the page.
  std::memset(framed->GetPixels(), 0, framed->GetImageSize());

  static constexpr BYTE black[3] = {0, 0, 0};
  static constexpr BYTE white[3] = {255, 255, 255};
  RECT page{0, 0, W, H};
  PaintCorners(buffer, &page, black, PageCornerMask);
  RECT frame{0, 0, W + 4, H + 4};
  PaintCorners(framed.get(), &frame, white, FrameCornerMask);
  // The page goes in last, over the white corner pixels that reach beneath it: the third row of
  // the frame mask covers column 2, where the page begins.
  buffer->BlitTo(framed.get(), 2, 2, W, H, 0, 0, NoColourKey);

  StretchDIBits(printer, placement->left, placement->top, placement->right, placement->bottom, 0, 0, W + 4, H + 4,
                framed->GetPixels(), framed->GetHeaderBlock(), DIB_RGB_COLORS, SRCCOPY);
}
