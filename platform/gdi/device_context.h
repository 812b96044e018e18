// SPDX-License-Identifier: GPL-3.0-or-later
// Device contexts: window surface DCs, memory DCs and device DCs, their
// selected objects and attributes. Internal to the gdi area.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixels.h"
#include "platform/gdi/raster_device.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {

enum class DCKind { Surface, Memory, Device };

struct DeviceContext {
  DCKind kind{DCKind::Memory};
  Surface* surface{nullptr};      // Surface DCs
  POINT origin{0, 0};             // Surface DCs: where (0, 0) of the DC lies on the surface
  std::vector<RECT> clip;         // Surface DCs, surface coordinates
  HGDIOBJ bitmap{nullptr};        // Memory DCs: the selected bitmap
  HGDIOBJ defaultBitmap{nullptr}; // Memory DCs: the 1 x 1 monochrome bitmap they start with, owned
  std::unique_ptr<RasterDevice> device;  // Device DCs
  HGDIOBJ brush{nullptr};
  HGDIOBJ pen{nullptr};
  HGDIOBJ font{nullptr};
  int bkMode{OPAQUE};
  COLORREF bkColor{RGB(255, 255, 255)};
  COLORREF textColor{RGB(0, 0, 0)};
  int stretchMode{BLACKONWHITE};
};

// The DC a handle names, or null (and ERROR_INVALID_HANDLE). Call with
// GdiMutex held.
DeviceContext* FindDC(HDC dc);

// Where drawing through a DC lands, all in pixel coordinates of `view`.
struct DrawTarget {
  PixelView view;
  POINT origin{0, 0};
  std::vector<RECT> clip;          // nothing is written outside these
  Surface* surface{nullptr};       // a window surface, whose changes are reported
};

// False when the DC has nothing to draw on (a surface without pixels).
bool TargetOf(const DeviceContext& dc, DrawTarget& target);

// Tells the window side which part of a surface GDI changed.
void ReportDamage(Surface* surface, const RECT& changed);

// Rectangle helpers; rectangles are empty when right <= left or bottom <= top.
bool IntersectRects(const RECT& a, const RECT& b, RECT& out);
RECT UnionRects(const RECT& a, const RECT& b);

}  // namespace platform::gdi
