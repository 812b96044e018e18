// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/dib_files.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace makedata {

namespace {

// Builds Windows bitmap data in memory as little-endian bytes and writes finished buffers to disk.
// Each encoder appends in file order: a file header or hot spot where the format has one, the
// 40-byte info header, then pixel rows from the bottom up. The data image and the bitmap resource
// share the same header and row writers, so they differ only in the leading 14 bytes. Nothing is
// patched afterwards, so sizes must be computed before the pixels are appended.
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;

void PutInfoHeader(Bytes& out, int width, int height, int bits, uint32_t imageSize, uint32_t colours = 0) {
  PutU32(out, kInfoHeaderSize);
  PutU32(out, static_cast<uint32_t>(width));
  PutU32(out, static_cast<uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, static_cast<uint32_t>(bits));
  PutU32(out, 0);  // uncompressed
  PutU32(out, imageSize);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, colours);
  PutU32(out, 0);
}

// Rows are padded to a multiple of 4 bytes: 5 pixels need 15 bytes and take (15 + 3) & ~3 = 16,
// while 4 pixels need 12 and stay at 12.
uint32_t Stride24(int width) { return (static_cast<uint32_t>(width) * 3 + 3) & ~3u; }

void PutRows24(Bytes& out, const Bitmap& bitmap) {
  const uint32_t stride = Stride24(bitmap.width());
  for (int y = bitmap.height() - 1; y >= 0; --y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const uint8_t* p = bitmap.at(x, y);
      // The bitmap holds red first, the DIB wants blue first.
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
    for (uint32_t pad = static_cast<uint32_t>(bitmap.width()) * 3; pad < stride; ++pad) out.push_back(0);
  }
}

}  // namespace

void PutU16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(Bytes& out, uint32_t v) {
  // Low half first, so 54 comes out as 36 00 00 00 in hexadecimal.
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

Bytes EncodeDataImage(const Bitmap& bitmap) {
  const uint32_t imageSize = Stride24(bitmap.width()) * static_cast<uint32_t>(bitmap.height());
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
  Bytes out;
  out.reserve(offset + imageSize);
  out.push_back('G');
  out.push_back('5');
  PutU32(out, offset + imageSize);
  PutU32(out, 0);
  PutU32(out, offset);
  PutInfoHeader(out, bitmap.width(), bitmap.height(), 24, imageSize);
  PutRows24(out, bitmap);
  return out;
}

Bytes EncodeBitmapResource(const Bitmap& bitmap) {
  Bytes out;
  PutInfoHeader(out, bitmap.width(), bitmap.height(), 24, Stride24(bitmap.width()) * static_cast<uint32_t>(bitmap.height()));
  PutRows24(out, bitmap);
  return out;
}

Bytes EncodeIconResource(const SoftImage& image) {
  Bytes out;
  PutInfoHeader(out, image.width(), image.height(), 32, static_cast<uint32_t>(image.width() * image.height() * 4));
  for (int y = image.height() - 1; y >= 0; --y)
    for (int x = 0; x < image.width(); ++x) {
      const float* c = image.at(x, y);
      const float a = c[3];
      // Undoes the premultiplication: 0.25 at alpha 0.5 is stored as 0.5. Fully transparent pixels
      // become black, which avoids dividing by zero.
      for (int k = 2; k >= 0; --k) out.push_back(a > 0 ? ToByte(c[k] / a) : 0);
      out.push_back(ToByte(a));
    }
  return out;
}

Bytes EncodeCursorResource(const CursorShape& shape, int hotX, int hotY) {
  constexpr int kRowBytes = kCursorSize / 8;  // 32 bits: already a multiple of 4 bytes
  Bytes out;
  PutU16(out, static_cast<uint32_t>(hotX));
  PutU16(out, static_cast<uint32_t>(hotY));
  // The height counts both masks, 32 rows each; at 4 bytes a row they take 256 bytes.
  PutInfoHeader(out, kCursorSize, 2 * kCursorSize, 1, 2 * kCursorSize * kRowBytes, 2);
  PutU32(out, 0x000000);  // bit 0: black
  PutU32(out, 0xFFFFFF);  // bit 1: white
  auto putMask = [&](bool isXor) {
    for (int y = kCursorSize - 1; y >= 0; --y)
      for (int byte = 0; byte < kRowBytes; ++byte) {
        uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const CursorPixel p = shape[y][byte * 8 + bit];
          // Clear is XOR 0 with AND 1 and keeps the screen; white is XOR 1 with AND 0; black is 0
          // in both.
          const bool set = isXor ? p == CursorPixel::kWhite : p == CursorPixel::kClear;
          if (set) bits |= static_cast<uint8_t>(0x80 >> bit);
        }
        out.push_back(bits);
      }
  };
  putMask(true);
  putMask(false);
  return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this one test covers opening as well as
  // writing.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace makedata
