// SPDX-License-Identifier: GPL-3.0-or-later
// Text rendering for the layer's own drawing (message boxes, GDI text): the
// interface font a driver provides (Driver::InterfaceFont), which measures
// and rasterises text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::backend {

// Ink coverage of rendered text, one byte a pixel (0 none .. 255 full), rows
// top-down; `height` is the font's line height.
struct TextBitmap {
  int width{0};
  int height{0};
  std::vector<uint8_t> coverage;
};

class TextFont {
 public:
  virtual ~TextFont() = default;
  virtual int Height() const = 0;  // line height in pixels
  virtual int Width(std::string_view utf8) const = 0;
  virtual TextBitmap Render(std::string_view utf8) const = 0;
};

// The em size of the font that GDI and the dialogs use by default.
constexpr int kInterfaceFontPixels = 15;

}  // namespace platform::backend
