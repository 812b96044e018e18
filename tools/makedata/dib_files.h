// SPDX-License-Identifier: GPL-3.0-or-later
// Byte layouts of everything the generator writes as a Windows bitmap: the
// "G5" data image files, and the bitmap, icon and cursor resources.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/makedata/pixels.h"

namespace makedata {

using Bytes = std::vector<uint8_t>;

// A data image file: the bitmap file layout with "G5" in place of "BM",
// 24 bits, uncompressed, bottom-up, pixels at offset 54.
Bytes EncodeDataImage(const Bitmap& bitmap);

// A bitmap resource: the same without the 14-byte file header.
Bytes EncodeBitmapResource(const Bitmap& bitmap);

// An icon resource: a 32-bit BGRA DIB (straight alpha), bottom-up, height not doubled.
Bytes EncodeIconResource(const SoftImage& image);

enum class CursorPixel : uint8_t { kClear, kBlack, kWhite };
constexpr int kCursorSize = 32;
using CursorShape = std::array<std::array<CursorPixel, kCursorSize>, kCursorSize>;  // [y][x], y from the top

// A cursor resource: hot spot x, y (WORDs), then a 1-bit DIB 32 x 64 holding
// the XOR mask rows and then the AND mask rows, each bottom-up.
Bytes EncodeCursorResource(const CursorShape& shape, int hotX, int hotY);

void WriteFile(const std::string& path, const Bytes& bytes);

void PutU16(Bytes& out, uint32_t v);
void PutU32(Bytes& out, uint32_t v);

}  // namespace makedata
