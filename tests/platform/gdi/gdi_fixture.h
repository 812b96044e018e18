// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the GDI tests: a window surface in plain memory, and
// 24-bit DIBs addressed the way the program addresses them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win32.h"

namespace gdi_test {

struct TestSurface {
  std::vector<uint32_t> pixels;
  platform::gdi::Surface surface;

  TestSurface(int width, int height, uint32_t fill = 0x00123456)
      : pixels(static_cast<size_t>(width) * height, fill) {
    surface.pixels = pixels.data();
    surface.width = width;
    surface.height = height;
    surface.pitch = width * 4;
  }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * surface.width + x]; }
};

inline BITMAPINFO Info24(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

inline int Stride24(int width) { return (3 * width + 3) & ~3; }

// Pixel (x, y), y from the top, of a 24-bit DIB of either row order, as
// 0x00RRGGBB.
inline uint8_t* Pixel24(void* bits, int width, int height, int x, int y) {
  int absHeight = height < 0 ? -height : height;
  int row = height > 0 ? absHeight - 1 - y : y;
  return static_cast<uint8_t*>(bits) + row * Stride24(width) + 3 * x;
}
inline void Put24(void* bits, int width, int height, int x, int y, uint32_t rgb) {
  uint8_t* p = Pixel24(bits, width, height, x, y);
  p[0] = rgb & 0xFF;
  p[1] = (rgb >> 8) & 0xFF;
  p[2] = (rgb >> 16) & 0xFF;
}
inline uint32_t Get24(void* bits, int width, int height, int x, int y) {
  uint8_t* p = Pixel24(bits, width, height, x, y);
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// A distinct colour for every pixel.
inline uint32_t ColourAt(int x, int y) { return 0x00100000u * (y + 1) | 0x00000100u * (x + 1) | 0x7u; }

}  // namespace gdi_test
