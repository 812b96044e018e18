// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gdi/objects.h"

#include <array>
#include <cstring>
#include <new>

#include "platform/common/handle_table.h"
#include "platform/common/never_destroyed.h"
#include "platform/common/ui_thread.h"
#include "platform/kernel/kernel.h"

namespace platform::gdi {

namespace {

// Larger pictures than this are refused rather than risking the process:
// the biggest the program needs is a printer page (about 35 MB).
constexpr size_t kMaxBitmapBytes = size_t{1} << 30;

using ObjectTable = HandleTable<GdiObject, TableAccess::UiThreadOnly>;

ObjectTable& Objects() {
  static NeverDestroyed<ObjectTable> table{HandleKind::GdiObject};
  return *table;
}

// Gives 18 slots, indexes 0 to 17. The indexes without a stock object (9 to 12, 14 and 16) stay
// null in the array.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// Returns null for an index that names no stock object, which StockObjects leaves as an empty
// slot.
std::unique_ptr<GdiObject> MakeStock(int index) {
  auto object = std::make_unique<GdiObject>();
  // This flag makes DeleteObject leave the object in the table, so the cached handles stay valid.
  object->stock = true;
  switch (index) {
    case WHITE_BRUSH: object->type = ObjectType::Brush; object->color = RGB(255, 255, 255); break;
    case LTGRAY_BRUSH: object->type = ObjectType::Brush; object->color = RGB(192, 192, 192); break;
    case GRAY_BRUSH: object->type = ObjectType::Brush; object->color = RGB(128, 128, 128); break;
    case DKGRAY_BRUSH: object->type = ObjectType::Brush; object->color = RGB(64, 64, 64); break;
    case BLACK_BRUSH: object->type = ObjectType::Brush; object->color = RGB(0, 0, 0); break;
    case NULL_BRUSH: object->type = ObjectType::Brush; object->hollow = true; break;
    case WHITE_PEN: object->type = ObjectType::Pen; object->color = RGB(255, 255, 255); break;
    case BLACK_PEN: object->type = ObjectType::Pen; object->color = RGB(0, 0, 0); break;
    case NULL_PEN: object->type = ObjectType::Pen; object->hollow = true; break;
    // Both fonts are the same but for their handles; no font data is kept.
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: object->type = ObjectType::Font; break;
    case DEFAULT_PALETTE: object->type = ObjectType::Palette; break;
    default: return nullptr;
  }
  return object;
}

const std::array<HGDIOBJ, kStockCount>& StockObjects() {
  // The initialiser runs once, on the first call, and adds all stock objects together. Later calls
  // return the same handles, so callers may compare them.
  static const std::array<HGDIOBJ, kStockCount> stock = [] {
    std::array<HGDIOBJ, kStockCount> handles{};
    for (int i = 0; i < kStockCount; ++i)
      if (auto object = MakeStock(i)) handles[i] = AddObject(std::move(object));
    return handles;
  }();
  return stock;
}

int FillBitmapInfo(const Bitmap& bitmap, int size, void* buffer) {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = bitmap.width;
  bm.bmHeight = bitmap.height;
  bm.bmWidthBytes = bitmap.stride;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(BitsPerPixel(bitmap.format));
  // Only a DIB section shows its pixel address; for a device bitmap the field is null.
  bm.bmBits = bitmap.dibSection ? bitmap.storage.get() : nullptr;
  // A DIB section fills the long form when the buffer has room for it and falls back to the plain
  // BITMAP otherwise. The return value is the size written, even when the buffer is larger.
  if (bitmap.dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = bitmap.header;
    // The stored header is as the caller gave it, so its size fields are replaced: the copy here
    // holds exactly 40 bytes, and the image size is worked out as stride times height.
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    ds.dsBmih.biSizeImage = static_cast<DWORD>(bitmap.ImageBytes());
    std::memcpy(buffer, &ds, sizeof ds);
    return sizeof ds;
  }
  // sizeof is cast to int so that a negative size counts as too small; compared as unsigned it
  // would look huge.
  if (size < static_cast<int>(sizeof(BITMAP))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, &bm, sizeof bm);
  return sizeof bm;
}

}  // namespace

PixelView Bitmap::View() const {
  PixelView view;
  view.width = width;
  view.height = height;
  view.format = format;
  // Row 0 of a view is the top row, which a bottom-up bitmap stores last. With 3 rows of 8 bytes,
  // row0 lies at offset 16 and a stride of -8 leads to offsets 8 and 0.
  if (bottomUp) {
    view.row0 = storage.get() + static_cast<ptrdiff_t>(height - 1) * stride;
    view.stride = -static_cast<ptrdiff_t>(stride);
  } else {
    view.row0 = storage.get();
    view.stride = stride;
  }
  // The view borrows the palette and the pixels, so it must not outlive the bitmap or a change of
  // its palette.
  view.palette = palette.data();
  view.paletteSize = static_cast<int>(palette.size());
  return view;
}

GdiObject* FindObject(HGDIOBJ handle) {
  GdiObject* object = Objects().Get(TokenOf(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

GdiObject* FindObjectOfType(HGDIOBJ handle, ObjectType type) {
  GdiObject* object = FindObject(handle);
  // An object of the wrong type gives the same error as a handle that names nothing.
  if (object && object->type != type) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object;
}

// Takes ownership. When the table returns token 0 the object is lost as well, so a caller cannot
// retry with it.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
  uint32_t token = Objects().Add(std::move(object));
  if (!token) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return HandleOf<HGDIOBJ>(token);
}

int DeviceStride(int width, PixelFormat format) {
  int64_t bits = static_cast<int64_t>(width) * BitsPerPixel(format);
  // Rounds up to whole 16-bit units: 3 pixels of 24 bits are 72 bits, which gives 10 bytes. A
  // stride too big for an int becomes 0, which AllocateBitmap refuses.
  int64_t stride = (bits + 15) / 16 * 2;
  return stride > INT32_MAX ? 0 : static_cast<int>(stride);
}

int DibStride(int width, int bitsPerPixel) {
  // Rounds up to whole 32-bit units, so the same 72 bits take 12 bytes here. Strides from the two
  // functions are not interchangeable.
  int64_t stride = (static_cast<int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  return stride > INT32_MAX ? 0 : static_cast<int>(stride);
}

std::unique_ptr<Bitmap> AllocateBitmap(int width, int height, PixelFormat format, int stride) {
  // The signs are tested first, so the conversions to unsigned cannot turn a negative value into a
  // large one. A stride of 80000 passes with 13000 rows and fails with 14000.
  if (width <= 0 || height <= 0 || stride <= 0 ||
      static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) > kMaxBitmapBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->format = format;
  bitmap->stride = stride;
  // The nothrow form lets a failed allocation be reported through the last error, and the trailing
  // () zeroes the pixels.
  bitmap->storage.reset(new (std::nothrow) uint8_t[static_cast<size_t>(stride) * height]());
  if (!bitmap->storage) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return bitmap;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int index) {
  platform::AssertUiThread("GDI");
  // The range test must come before the array is indexed. Gaps such as index 9 are refused in the
  // same way.
  if (index < 0 || index >= kStockCount || !StockObjects()[index]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return StockObjects()[index];
}

HBRUSH CreateSolidBrush(COLORREF color) {
  platform::AssertUiThread("GDI");
  auto brush = std::make_unique<GdiObject>();
  brush->type = ObjectType::Brush;
  // Drops the top byte, so only the three colour channels are kept and handed back by GetObjectA.
  brush->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(AddObject(std::move(brush)));
}

BOOL DeleteObject(HGDIOBJ handle) {
  platform::AssertUiThread("GDI");
  GdiObject* object = FindObject(handle);
  if (!object) return FALSE;
  // Deleting a stock object reports success but changes nothing.
  if (object->stock) return TRUE;
  // Windows refuses to free what a DC still uses; so do we, rather than leave
  // the DC pointing at freed pixels.
  if (object->bitmap ? object->bitmap->selectedIn != 0 : object->selections > 0) return FALSE;
  // Frees the object together with its pixels, so `object` must not be used after this.
  Objects().Remove(platform::TokenOf(handle));
  return TRUE;
}

int GetObjectA(HANDLE handle, int size, LPVOID buffer) {
  platform::AssertUiThread("GDI");
  GdiObject* object = FindObject(handle);
  if (!object) return 0;
  switch (object->type) {
    case ObjectType::Bitmap:
      // A null buffer asks for the size needed, which for a bitmap depends on whether it is a DIB
      // section.
      if (!buffer) return object->bitmap->dibSection ? sizeof(DIBSECTION) : sizeof(BITMAP);
      return FillBitmapInfo(*object->bitmap, size, buffer);
    case ObjectType::Brush: {
      if (!buffer) return sizeof(LOGBRUSH);
      if (size < static_cast<int>(sizeof(LOGBRUSH))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
      LOGBRUSH lb{};
      lb.lbStyle = object->hollow ? BS_NULL : BS_SOLID;
      lb.lbColor = object->color;
      std::memcpy(buffer, &lb, sizeof lb);
      return sizeof lb;
    }
    default:
      // Pens, fonts and the palette draw nothing here; there is nothing to describe.
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}
