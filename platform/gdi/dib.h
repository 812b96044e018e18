// SPDX-License-Identifier: GPL-3.0-or-later
// Device-independent bitmaps as callers hand them to GDI: a BITMAPINFO
// (header and colour table) with pixels beside it or right after it.
// Internal to the layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixels.h"

namespace platform::gdi {

struct DibFormat {
  BITMAPINFOHEADER header{};
  PixelFormat format{PixelFormat::Bgr24};
  int width{0};
  int height{0};             // always positive
  bool bottomUp{true};
  int stride{0};
  size_t infoBytes{0};       // header and colour table: where a packed DIB's pixels start
  std::vector<uint32_t> palette;  // Xrgb32
};

// Reads and checks a BITMAPINFO of at most `available` bytes: uncompressed,
// 1, 4, 8, 24 or 32 bits per pixel, RGB colour table. False (and the last
// error) for anything else.
bool ParseDibInfo(const BITMAPINFO* info, size_t available, DibFormat& out);

// The view of DIB pixels laid out as `format` says, top row first.
PixelView ViewOfDib(const DibFormat& format, const void* bits);

// A bitmap from a packed DIB (a bitmap resource, or a BMP file without its
// file header): a DIB section of the same layout, or a 32-bit device bitmap.
// Null when the bytes are not a complete DIB of a supported kind.
HBITMAP CreateBitmapFromPackedDib(std::span<const unsigned char> packed, bool asDibSection);

}  // namespace platform::gdi
