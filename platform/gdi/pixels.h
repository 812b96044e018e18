// SPDX-License-Identifier: GPL-3.0-or-later
// Raw pixel rows: the layouts GDI draws on and between, and the row loops that
// copy, convert, stretch and fill them. Nothing here knows handles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform::gdi {

enum class PixelFormat {
  Xrgb32,   // 0x00RRGGBB per uint32_t: window surfaces, device bitmaps, 32-bit DIBs
  Bgr24,    // blue, green, red bytes: 24-bit DIBs
  Indexed1, // colour-table indexes, most significant bit first
  Indexed4, // colour-table indexes, high nibble first
  Indexed8,
  Mono1,    // device monochrome: bit 1 white, bit 0 black
};

int BitsPerPixel(PixelFormat format);
bool IsIndexed(PixelFormat format);

// A picture seen top-down: row y starts at row0 + y * stride. Bottom-up DIBs
// have row0 at their last stored row and a negative stride.
struct PixelView {
  uint8_t* row0{nullptr};
  ptrdiff_t stride{0};
  int width{0};
  int height{0};
  PixelFormat format{PixelFormat::Xrgb32};
  const uint32_t* palette{nullptr};  // Xrgb32 values, for indexed formats
  int paletteSize{0};

  uint8_t* Row(int y) const { return row0 + y * stride; }
};

// How a copy treats monochrome pixels, as Windows does: a monochrome source
// shows 0 bits in `monoZero` and 1 bits in `monoOne` (the destination DC's
// text and background colours); a colour source written to a monochrome
// destination gives 1 exactly where it equals `monoKey` (the source DC's
// background colour), 0 elsewhere. Colours are 0x00RRGGBB.
struct MonoRule {
  uint32_t monoZero{0x000000};
  uint32_t monoOne{0xFFFFFF};
  uint32_t monoKey{0xFFFFFF};
};

// Copies the w x h block at (xs, ys) of src to (xd, yd) of dst, converting the
// format. The block must lie inside both views; overlapping blocks of one
// picture are copied as if through a temporary.
void CopyBlock(const PixelView& dst, int xd, int yd, const PixelView& src, int xs, int ys, int w, int h,
               const MonoRule& rule);

// Nearest-neighbour stretch: destination pixel (xd + i, yd + j) for i < w,
// j < h takes source pixel (columns[i], rows[j]). Every index is inside the
// views, and the destination block inside dst.
void StretchBlock(const PixelView& dst, int xd, int yd, int w, int h, const PixelView& src,
                  const int* columns, const int* rows, const MonoRule& rule);

// Fills the block with one 0x00RRGGBB colour (for Mono1: white when the colour
// is light, black otherwise).
void FillBlock(const PixelView& dst, int x, int y, int w, int h, uint32_t color);

// Formats GDI can write into.
bool IsWritable(PixelFormat format);

// COLORREF (0x00BBGGRR) to and from 0x00RRGGBB.
constexpr uint32_t XrgbOf(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace platform::gdi
