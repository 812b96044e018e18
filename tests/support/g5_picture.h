// SPDX-License-Identifier: GPL-3.0-or-later
// Small pictures for tests: CMemoryDIBs painted by a function, and data image
// files ("G5", 24 bits, bottom-up) written from them.
#pragma once

#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/memory_dib.h"

// Rectangles compare and print by their four fields in tests.
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in RECT's namespace, the
// global one.
inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace test {

constexpr COLORREF Magenta = RGB(255, 0, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF White = RGB(255, 255, 255);

using Painter = std::function<COLORREF(int x, int y)>;

// The DIB stores blue, green, red, while a COLORREF keeps red in its lowest byte. The coordinates
// are not checked here.
inline void SetPixel(CMemoryDIB& dib, int x, int y, COLORREF c) {
  BYTE* p = dib.GetPixelPtr(x, y);
  p[0] = GetBValue(c);
  p[1] = GetGValue(c);
  p[2] = GetRValue(c);
}

inline void Paint(CMemoryDIB& dib, const Painter& painter) {
  for (int y = 0; y < dib.GetHeight(); ++y)
    for (int x = 0; x < dib.GetWidth(); ++x) SetPixel(dib, x, y, painter(x, y));
}

inline COLORREF PixelOf(const CMemoryDIB& dib, int x, int y) {
  const BYTE* p = dib.GetPixelPtr(x, y);
  return RGB(p[2], p[1], p[0]);
}

// The colour is captured by value, so the painter may outlive the caller's variable.
inline Painter Solid(COLORREF c) {
  return [c](int, int) { return c; };
}

// Writes the lowest byte first on any host: 54 becomes 36 00 00 00 in hex. The vector must already
// reach to at + 4.
inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The bytes of a 24-bit data image file of w x h pixels.
inline std::vector<uint8_t> G5Bytes(int w, int h, const Painter& painter) {
  // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and become 16, while 4
  // pixels stay at 12.
  const int stride = (3 * w + 3) & ~3;
  // 54 is the 14-byte file header plus the 40-byte info header of a BMP. The zero fill supplies
  // the row padding and the header fields not set below.
  std::vector<uint8_t> bytes(54 + static_cast<size_t>(stride) * h, 0);
  bytes[0] = 'G';
  bytes[1] = '5';
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  // Apart from the "G5" mark the layout is a BMP's: offset 10 says where the pixels begin, and 14
  // gives the info header's size.
  Put32(bytes, 10, 54);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<uint32_t>(w));
  Put32(bytes, 22, static_cast<uint32_t>(h));
  Put16(bytes, 26, 1);
  Put16(bytes, 28, 24);
  Put32(bytes, 34, static_cast<uint32_t>(stride * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = painter(x, y);
      // The painter counts y from the top, but the bottom row is stored first. With h = 3 and a
      // stride of 16, pixel (2, 0) lands at 54 + 2 * 16 + 6 = 92.
      size_t at = 54 + static_cast<size_t>(h - 1 - y) * stride + 3 * x;
      bytes[at] = GetBValue(c);
      bytes[at + 1] = GetGValue(c);
      bytes[at + 2] = GetRValue(c);
    }
  return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test
