// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <utility>

#include "platform/common/handle_table.h"
#include "platform/common/never_destroyed.h"
#include "platform/common/ui_thread.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/kernel.h"

namespace platform::gdi {

namespace {

// What GetDeviceCaps reports for the screen and for DCs drawing in its format:
// the program's 1024 x 768 x 32 mode at 96 dots per inch.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kScreenDpi = 96;

using ContextTable = HandleTable<DeviceContext, TableAccess::UiThreadOnly>;

ContextTable& Contexts() {
  static NeverDestroyed<ContextTable> table{HandleKind::DeviceContext};
  return *table;
}

DamageListener& Listener() {
  static DamageListener listener;
  return listener;
}

int ScreenCaps(int index) {
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Pixels to millimetres at 25.4 mm per inch, in whole numbers; half the divisor is added to
    // round. For the width, (1024 * 254 + 480) / 960 = 271, and the height comes to 203.
    case HORZSIZE: return (kScreenWidth * 254 + kScreenDpi * 5) / (kScreenDpi * 10);
    case VERTSIZE: return (kScreenHeight * 254 + kScreenDpi * 5) / (kScreenDpi * 10);
    case HORZRES: return kScreenWidth;
    case VERTRES: return kScreenHeight;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // Windows reports -1 for displays deeper than 8 bits per pixel.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenDpi;
    default: return 0;
  }
}

// Counts how many DC slots hold a brush, pen or font. Stock objects are left out, and a handle
// that names nothing is ignored. Each Retain needs one Release, or the object goes on looking
// selected.
void Retain(HGDIOBJ handle) {
  if (GdiObject* object = FindObject(handle); object && !object->stock) ++object->selections;
}

void Release(HGDIOBJ handle) {
  if (GdiObject* object = FindObject(handle); object && !object->stock && object->selections > 0)
    --object->selections;
}

// A new DC with the defaults of Windows: white brush, black pen, system font.
HDC AddContext(std::unique_ptr<DeviceContext> dc) {
  // These are stock objects, which are not counted, so the slots are filled without Retain.
  dc->brush = GetStockObject(WHITE_BRUSH);
  dc->pen = GetStockObject(BLACK_PEN);
  dc->font = GetStockObject(SYSTEM_FONT);
  // When the table is full the token is 0, which becomes a null HDC, and the DC is destroyed along
  // with whatever it owns.
  uint32_t token = Contexts().Add(std::move(dc));
  if (!token) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return HandleOf<HDC>(token);
}

// Frees a DC of any kind: selected objects become free again, the memory
// DC's own first bitmap goes with it.
void FreeContext(HDC handle) {
  // The handle goes stale at once, while the DC itself lives on in this local until the function
  // ends.
  std::unique_ptr<DeviceContext> dc = Contexts().Remove(TokenOf(handle));
  if (!dc) return;
  // Clears the mark on whichever bitmap is selected now, so that a caller's own bitmap can be
  // selected into another DC.
  if (GdiObject* bitmap = FindObjectOfType(dc->bitmap, ObjectType::Bitmap)) bitmap->bitmap->selectedIn = 0;
  // Deleted even when another bitmap has taken its place, since the DC is its owner.
  if (dc->defaultBitmap) DeleteObject(dc->defaultBitmap);
  Release(dc->brush);
  Release(dc->pen);
  Release(dc->font);
}

// Parts are added to `out`, and rectangles wholly outside the bounds are dropped, so `out` may
// stay empty.
void ClipToBounds(const std::vector<RECT>& clip, int width, int height, std::vector<RECT>& out) {
  RECT bounds{0, 0, width, height};
  for (const RECT& r : clip) {
    RECT part;
    if (IntersectRects(r, bounds, part)) out.push_back(part);
  }
}

}  // namespace

// The table keeps ownership, so the pointer must not be used after the DC is freed.
DeviceContext* FindDC(HDC handle) {
  DeviceContext* dc = Contexts().Get(TokenOf(handle));
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

bool IntersectRects(const RECT& a, const RECT& b, RECT& out) {
  // Right and bottom edges are exclusive, so rectangles that only touch do not intersect: 0..10
  // and 10..20 give left = right = 10 and false. `out` is written even then.
  out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return out.left < out.right && out.top < out.bottom;
}

// The smallest rectangle around both, which may cover area in neither. Empty rectangles are not
// skipped: {0,0,0,0} stretches the result to the origin.
RECT UnionRects(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Works out where a DC draws: the pixels, the origin and the clip. On false there is nothing to
// draw on, and `target` may be partly filled.
bool TargetOf(const DeviceContext& dc, DrawTarget& target) {
  target = DrawTarget{};
  const Surface* raster = nullptr;
  switch (dc.kind) {
    case DCKind::Surface:
      raster = dc.surface;
      target.surface = dc.surface;
      target.origin = dc.origin;
      break;
    case DCKind::Device:
      raster = dc.device->Raster();
      break;
    case DCKind::Memory: {
      GdiObject* object = FindObjectOfType(dc.bitmap, ObjectType::Bitmap);
      if (!object) return false;
      // A memory DC draws in its bitmap's own format, clipped only to the bitmap's edges, so it
      // returns before the 32-bit raster setup below.
      target.view = object->bitmap->View();
      target.clip.push_back({0, 0, target.view.width, target.view.height});
      return true;
    }
  }
  // A surface or device without pixels yet is no error; it just gives no target.
  if (!raster || !raster->pixels || raster->width <= 0 || raster->height <= 0) return false;
  target.view.row0 = reinterpret_cast<uint8_t*>(raster->pixels);
  target.view.stride = raster->pitch;
  target.view.width = raster->width;
  target.view.height = raster->height;
  target.view.format = PixelFormat::Xrgb32;
  // The clip is cut to the raster without adding the origin, so its rectangles are in surface
  // pixels, not relative to the DC. An empty clip lets nothing through; it does not mean
  // unclipped.
  if (dc.kind == DCKind::Surface)
    ClipToBounds(dc.clip, raster->width, raster->height, target.clip);
  else
    target.clip.push_back({0, 0, raster->width, raster->height});
  return true;
}

void ReportDamage(Surface* surface, const RECT& changed) {
  if (surface && Listener()) Listener()(surface, changed);
}

// The DC keeps a plain pointer and does not own the surface, which must stay alive as long as the
// DC may draw on it.
HDC CreateSurfaceDC(Surface* surface, POINT origin, std::vector<RECT> clip) {
  platform::AssertUiThread("GDI");
  if (!surface) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DCKind::Surface;
  dc->surface = surface;
  dc->origin = origin;
  dc->clip = std::move(clip);
  return AddContext(std::move(dc));
}

void SetSurfaceDCClip(HDC handle, std::vector<RECT> clip) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(handle);
  // DCs of other kinds are left alone without an error.
  if (dc && dc->kind == DCKind::Surface) dc->clip = std::move(clip);
}

// Copies out what CreateSurfaceDC and SetSurfaceDCClip stored; on false both outputs are
// untouched.
bool GetSurfaceDCClip(HDC handle, POINT& origin, std::vector<RECT>& clip) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(handle);
  if (!dc || dc->kind != DCKind::Surface) return false;
  origin = dc->origin;
  clip = dc->clip;
  return true;
}

// The counterpart of DeleteDC, which refuses surface DCs as this refuses the other kinds, so
// neither can free a DC that belongs to the other.
bool DestroySurfaceDC(HDC handle) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(handle);
  if (!dc || dc->kind != DCKind::Surface) return false;
  FreeContext(handle);
  return true;
}

void SetDamageListener(DamageListener listener) {
  platform::AssertUiThread("GDI");
  // Replaces the listener before it; an empty one turns the reports of ReportDamage off.
  Listener() = std::move(listener);
}

HDC CreateDeviceDC(std::unique_ptr<RasterDevice> device) {
  platform::AssertUiThread("GDI");
  if (!device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DCKind::Device;
  // The DC now owns the device, which is destroyed with it.
  dc->device = std::move(device);
  return AddContext(std::move(dc));
}

RasterDevice* DeviceOfDC(HDC handle) {
  platform::AssertUiThread("GDI");
  // Looked up directly rather than with FindDC, so asking about a handle that is no DC leaves the
  // last error alone.
  DeviceContext* dc = Contexts().Get(TokenOf(handle));
  return dc && dc->kind == DCKind::Device ? dc->device.get() : nullptr;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HDC CreateCompatibleDC(HDC hdc) {
  platform::AssertUiThread("GDI");
  // The given DC is only checked; the new one is the same whichever it is.
  if (hdc && !FindDC(hdc)) return nullptr;
  // A new memory DC holds a 1 x 1 monochrome bitmap. CreateCompatibleBitmap relies on this to make
  // monochrome bitmaps for a DC that still has it.
  auto mono = AllocateBitmap(1, 1, PixelFormat::Mono1, DeviceStride(1, PixelFormat::Mono1));
  if (!mono) return nullptr;
  auto object = std::make_unique<GdiObject>();
  object->type = ObjectType::Bitmap;
  object->bitmap = std::move(mono);
  Bitmap* first = object->bitmap.get();
  HGDIOBJ firstHandle = AddObject(std::move(object));
  if (!firstHandle) return nullptr;

  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DCKind::Memory;
  dc->bitmap = firstHandle;
  // Remembered apart from `bitmap`, which SelectObject changes, so that FreeContext can still find
  // and delete it.
  dc->defaultBitmap = firstHandle;
  HDC handle = AddContext(std::move(dc));
  if (!handle) {
    // The DC never got into the table, so FreeContext will not run for it and the bitmap must be
    // deleted here.
    DeleteObject(firstHandle);
    return nullptr;
  }
  // The token exists only once the DC is in the table, so the bitmap can be marked no earlier.
  first->selectedIn = platform::TokenOf(handle);
  return handle;
}

BOOL DeleteDC(HDC hdc) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  // Window DCs belong to ReleaseDC and EndPaint.
  if (!dc || dc->kind == DCKind::Surface) return FALSE;
  FreeContext(hdc);
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  GdiObject* object = dc ? FindObject(handle) : nullptr;
  if (!object) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (object->type) {
    case ObjectType::Bitmap: {
      if (dc->kind != DCKind::Memory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      uint32_t self = platform::TokenOf(hdc);
      // Selecting the bitmap already held changes nothing and returns it as the old one. Without
      // this the next check would refuse it as in use.
      if (object->bitmap->selectedIn == self) return handle;
      if (object->bitmap->selectedIn != 0) return nullptr;  // one DC at a time
      HGDIOBJ old = dc->bitmap;
      // The old bitmap's mark is cleared so that it can be selected elsewhere; returning its
      // handle lets the caller put it back later.
      if (GdiObject* previous = FindObjectOfType(old, ObjectType::Bitmap)) previous->bitmap->selectedIn = 0;
      object->bitmap->selectedIn = self;
      dc->bitmap = handle;
      return old;
    }
    case ObjectType::Brush: slot = &dc->brush; break;
    case ObjectType::Pen: slot = &dc->pen; break;
    case ObjectType::Font: slot = &dc->font; break;
    case ObjectType::Palette:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  HGDIOBJ old = *slot;
  // Selecting the same object again must leave its count alone. Otherwise the new object gains a
  // selection and the old one loses it, which keeps the counts equal to the slots in use.
  if (old != handle) {
    Retain(handle);
    Release(old);
    *slot = handle;
  }
  return old;
}

int GetDeviceCaps(HDC hdc, int index) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  // A device answers for itself; surface and memory DCs report the fixed screen values.
  return dc->kind == DCKind::Device ? dc->device->DeviceCaps(index) : ScreenCaps(index);
}

int SetStretchBltMode(HDC hdc, int mode) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  // The modes run from 1 to 4, so the 0 returned on failure cannot be mistaken for an old mode.
  if (mode < BLACKONWHITE || mode > HALFTONE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return std::exchange(dc->stretchMode, mode);
}

int GetStretchBltMode(HDC hdc) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->stretchMode : 0;
}

int SetBkMode(HDC hdc, int mode) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return std::exchange(dc->bkMode, mode);
}

int GetBkMode(HDC hdc) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->bkMode : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  // The top byte is dropped, so 0xFF112233 is stored as 0x112233. A stored colour therefore never
  // equals CLR_INVALID, which callers can take as failure.
  return dc ? std::exchange(dc->textColor, color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF GetTextColor(HDC hdc) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  // Masked like the text colour, for the same reason.
  return dc ? std::exchange(dc->bkColor, color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF GetBkColor(HDC hdc) {
  platform::AssertUiThread("GDI");
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->bkColor : CLR_INVALID;
}
