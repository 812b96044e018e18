// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/pages/png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {

// Builds the whole PNG in memory and writes it to disk in one go. WritePng gathers the pixels into
// rows, deflates them with zlib and wraps header, picture and end mark with Chunk, whose lengths
// and checksums go through Put32 in PNG's big-endian order.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone but the CRC also covers the four type letters, so start is
// taken after the length is written.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

bool WritePng(const CMemoryDIB& image, const std::string& path) {
  const int w = image.GetWidth(), h = image.GetHeight();
  std::vector<uint8_t> rows;
  rows.reserve(static_cast<size_t>(h) * (3 * w + 1));
  for (int y = 0; y < h; ++y) {
    rows.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const BYTE* p = image.GetPixelPtr(x, y);
      // The DIB's bytes run blue, green, red; PNG wants red first.
      rows.insert(rows.end(), {p[2], p[1], p[0]});
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 6) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // fclose comes first in the expression, so the file is closed even after a short write, and a
  // failed final flush also returns false.
  return std::fclose(out) == 0 && written;
}
