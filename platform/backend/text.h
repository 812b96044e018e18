// Text rendering for the layer's own drawing (message boxes, GDI text): the
// interface font, measured and rasterised by SDL2_ttf. It needs no display,
// so it serves the headless backend as well.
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

// The interface font (DejaVu Sans from fonts-dejavu-core) with an em of
// `pixelSize` pixels, opened once per size and kept for the process. Null
// when the font file is missing; the first failure says so on stderr.
const TextFont* InterfaceFont(int pixelSize);

// The em size of the font that GDI and the dialogs use by default.
constexpr int kInterfaceFontPixels = 15;

}  // namespace platform::backend
