// SPDX-License-Identifier: GPL-3.0-or-later
// Small stand-ins for the dialog pictures, registered as bitmap resources
// under their real names.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/win32.h"

namespace test_pictures {

inline constexpr uint32_t kBackground = 0x3366CC;  // 0xRRGGBB
inline constexpr uint32_t kFrame = 0xFFDD44;
inline constexpr uint32_t kSpot = 0x6688DD;
inline constexpr uint32_t kButtonUp = 0x22AA22;
inline constexpr uint32_t kButtonDown = 0x115511;

// A bitmap resource: a BMP file's bytes after its file header.
inline std::vector<unsigned char> Bitmap(int width, int height, const std::function<uint32_t(int, int)>& rgbAt) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up
  header.biPlanes = 1;
  header.biBitCount = 24;
  const int stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> bytes(sizeof header + static_cast<size_t>(stride) * height, 0);
  std::memcpy(bytes.data(), &header, sizeof header);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t rgb = rgbAt(x, y);
      unsigned char* pixel = bytes.data() + sizeof header + (height - 1 - y) * stride + x * 3;
      pixel[0] = static_cast<unsigned char>(rgb);
      pixel[1] = static_cast<unsigned char>(rgb >> 8);
      pixel[2] = static_cast<unsigned char>(rgb >> 16);
    }
  return bytes;
}

// Plain pictures in the real sizes: a 360 x 360 background with a lighter
// frame and a button spot, and the two 128 x 50 faces of the OK button.
inline void Register() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  static const std::vector<unsigned char> background = Bitmap(360, 360, [](int x, int y) -> uint32_t {
    bool frame = x < 8 || y < 8 || x >= 352 || y >= 352;
    bool spot = x >= 104 && x < 256 && y >= 288 && y < 354;
    return frame ? kFrame : spot ? kSpot : kBackground;
  });
  auto face = [](uint32_t colour) {
    return Bitmap(128, 50, [colour](int x, int y) -> uint32_t {
      bool label = y >= 18 && y < 32 && ((x >= 44 && x < 58) || (x >= 70 && x < 84));
      return label ? 0xFFFFFF : colour;
    });
  };
  static const std::vector<unsigned char> up = face(kButtonUp);
  static const std::vector<unsigned char> down = face(kButtonDown);
  static const platform::ResourceEntry table[] = {
      {"BITMAP", "NewStkrDialogBkg", background.data(), background.size()},
      {"BITMAP", "MoveStkrDialogBkg", background.data(), background.size()},
      {"BITMAP", "OKButtonUp", up.data(), up.size()},
      {"BITMAP", "OKButtonDown", down.data(), down.size()},
  };
  platform::RegisterResources(table, 4);
}

}  // namespace test_pictures
