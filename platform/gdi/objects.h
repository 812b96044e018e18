// SPDX-License-Identifier: GPL-3.0-or-later
// GDI objects (bitmaps, brushes, pens, fonts, the palette) and the table their
// handles index. Internal to the gdi area.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixels.h"

namespace platform::gdi {

enum class ObjectType { Bitmap, Brush, Pen, Font, Palette };

struct Bitmap {
  int width{0};
  int height{0};
  PixelFormat format{PixelFormat::Xrgb32};
  int stride{0};                 // bytes per stored row
  bool dibSection{false};
  bool bottomUp{false};          // rows stored bottom row first (DIB sections with positive height)
  std::unique_ptr<uint8_t[]> storage;
  std::vector<uint32_t> palette; // Xrgb32, for indexed DIB sections
  BITMAPINFOHEADER header{};     // as given, for DIB sections
  uint32_t selectedIn{0};        // the DC token holding it, 0 when free

  PixelView View() const;
  size_t ImageBytes() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
};

struct GdiObject {
  ObjectType type{ObjectType::Brush};
  bool stock{false};
  COLORREF color{0};       // brushes and pens
  bool hollow{false};      // NULL_BRUSH, NULL_PEN
  int selections{0};       // DCs a brush, pen or font is selected into
  std::unique_ptr<Bitmap> bitmap;
};

// The object a handle names, or null (and ERROR_INVALID_HANDLE) for a stale,
// foreign or null handle. Call with GdiMutex held.
GdiObject* FindObject(HGDIOBJ handle);
GdiObject* FindObjectOfType(HGDIOBJ handle, ObjectType type);
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);

// A new bitmap's storage, zeroed; null when the size is out of range or there
// is no memory (the last error says which).
std::unique_ptr<Bitmap> AllocateBitmap(int width, int height, PixelFormat format, int stride);

// Row stride of a device-format bitmap (even bytes, as Windows rounds them).
int DeviceStride(int width, PixelFormat format);

// Row stride of a DIB (multiples of 4 bytes); 0 when it would overflow.
int DibStride(int width, int bitsPerPixel);

}  // namespace platform::gdi
