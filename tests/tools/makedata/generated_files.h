// SPDX-License-Identifier: GPL-3.0-or-later
// Small readers for the files the generator writes, used by the checks below:
// little-endian fields, and the headers and pixels of bitmap resources.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace makedata_test {

using Bytes = std::vector<uint8_t>;

// In one read: the tests compile without optimisation, where taking a file
// byte by byte through a stream iterator costs seconds for the whole data set.
inline Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return {};
  Bytes bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline uint32_t U16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
inline uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
inline int32_t S32(const Bytes& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

inline std::string DataFile(const std::string& stem) {
  return std::string(GUMLEAF_PROGRAM_DIR) + "/data5/" + stem + ".dat";
}
inline std::string ResourceFile(const std::string& name) { return std::string(GUMLEAF_RESOURCE_DIR) + "/" + name; }

// A decoded 24-bit picture, top-down, one 0xRRGGBB value a pixel.
struct Picture {
  int width{0}, height{0};
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes a 24-bit bottom-up DIB whose BITMAPINFOHEADER starts at `header`
// and whose pixels start at `bits`.
inline Picture DecodeDib24(const Bytes& b, size_t header, size_t bits) {
  Picture p;
  p.width = S32(b, header + 4);
  p.height = S32(b, header + 8);
  const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const size_t at = bits + (static_cast<size_t>(p.height) - 1 - y) * stride + 3 * static_cast<size_t>(x);
      p.pixels[static_cast<size_t>(y) * p.width + x] = (b[at + 2] << 16) | (b[at + 1] << 8) | b[at];
    }
  return p;
}

inline constexpr uint32_t kMagenta = 0xFF00FF;

}  // namespace makedata_test
