// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace makedata {

// Does the colour arithmetic, scales soft float pictures, turns them into 8-bit ones and pastes
// those together. Resizing works on a SoftImage, while its edges still carry alpha; KeyOut or
// Flatten then makes the Bitmap, where the key colour is the one form of transparency left. The
// at() methods check no bounds, so the paste methods clip each pixel before they touch the target.
Colour Hex(uint32_t rrggbb) {
  return {((rrggbb >> 16) & 255) / 255.0, ((rrggbb >> 8) & 255) / 255.0, (rrggbb & 255) / 255.0};
}

Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Lighter(Colour c, double t) { return Mix(c, {1, 1, 1}, t); }
Colour Darker(Colour c, double t) { return Mix(c, {0, 0, 0}, t); }

SoftImage::SoftImage(int width, int height)
    : width_{width}, height_{height}, pixels_(static_cast<size_t>(width) * height * 4, 0.f) {}

Bitmap::Bitmap(int width, int height, Colour fill)
    : width_{width}, height_{height}, pixels_(static_cast<size_t>(width) * height * 3) {
  const uint8_t r = ToByte(static_cast<float>(fill.r));
  const uint8_t g = ToByte(static_cast<float>(fill.g));
  const uint8_t b = ToByte(static_cast<float>(fill.b));
  for (size_t i = 0; i < pixels_.size(); i += 3) {
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
  }
}

// ToByte turns 1, 0, 1 into 255, 0, 255, the bytes IsKey compares with, so KeyOut can start from
// this and leave uncovered pixels alone.
Bitmap Bitmap::Keyed(int width, int height) { return Bitmap(width, height, {1, 0, 1}); }

bool Bitmap::IsKey(int x, int y) const {
  const uint8_t* p = at(x, y);
  return p[0] == kKeyR && p[1] == kKeyG && p[2] == kKeyB;
}

// The rectangle must lie inside the picture: rows are copied whole, without the clipping that
// Paste does.
Bitmap Bitmap::Crop(int x, int y, int width, int height) const {
  Bitmap out(width, height, {0, 0, 0});
  for (int row = 0; row < height; ++row)
    std::memcpy(out.at(0, row), at(x, y + row), static_cast<size_t>(width) * 3);
  return out;
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
  for (int row = 0; row < source.height(); ++row)
    for (int col = 0; col < source.width(); ++col) {
      const int tx = x + col, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      std::memcpy(at(tx, ty), source.at(col, row), 3);
    }
}

void Bitmap::PasteKeyed(const Bitmap& source, int x, int y) {
  for (int row = 0; row < source.height(); ++row)
    for (int col = 0; col < source.width(); ++col) {
      const int tx = x + col, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_ || source.IsKey(col, row)) continue;
      std::memcpy(at(tx, ty), source.at(col, row), 3);
    }
}

void Bitmap::PasteMirroredKeyed(const Bitmap& source, int x, int y) {
  for (int row = 0; row < source.height(); ++row)
    for (int col = 0; col < source.width(); ++col) {
      // Target column 0 takes the source's last column; the key test and the copy must both use
      // this mirrored position.
      const int from = source.width() - 1 - col;
      const int tx = x + col, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_ || source.IsKey(from, row)) continue;
      std::memcpy(at(tx, ty), source.at(from, row), 3);
    }
}

Bitmap Bitmap::Magnified(int factor) const {
  Bitmap out(width_ * factor, height_ * factor, {0, 0, 0});
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) std::memcpy(out.at(x, y), at(x / factor, y / factor), 3);
  return out;
}

uint8_t ToByte(float v) {
  // Rounds to the nearest step, so 0.5 (127.5) becomes 128; the clamp keeps values outside 0..1
  // from wrapping round in the cast.
  const long i = std::lround(v * 255.f);
  return static_cast<uint8_t>(std::clamp(i, 0L, 255L));
}

Bitmap KeyOut(const SoftImage& image) {
  Bitmap out = Bitmap::Keyed(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const float* c = image.at(x, y);
      // Besides leaving the key in place, this keeps an alpha of zero away from the divisions
      // below.
      if (c[3] < 0.5f) continue;
      uint8_t* q = out.at(x, y);
      q[0] = ToByte(c[0] / c[3]);
      q[1] = ToByte(c[1] / c[3]);
      q[2] = ToByte(c[2] / c[3]);
      // Becomes 254, 0, 254, without which PasteKeyed would leave a hole here.
      if (out.IsKey(x, y)) q[0] = q[2] = 254;
    }
  return out;
}

Bitmap Flatten(const SoftImage& image, Colour under) {
  Bitmap out(image.width(), image.height(), under);
  const float u[3] = {static_cast<float>(under.r), static_cast<float>(under.g), static_cast<float>(under.b)};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const float* c = image.at(x, y);
      uint8_t* q = out.at(x, y);
      // The colour already carries its alpha, so only the ground is weighted: white at half cover
      // (0.5) over white gives 0.5 + 0.5 = 1.
      for (int k = 0; k < 3; ++k) q[k] = ToByte(c[k] + u[k] * (1 - c[3]));
    }
  return out;
}

namespace {

using Taps = std::vector<std::vector<std::pair<int, float>>>;

// Lists for each target pixel the source pixels it draws on, with weights that add up to 1.
// Shrinking 5 to 2 has a ratio of 2.5, so target 0 spans 0 to 2.5: overlaps of 1, 1 and 0.5 become
// weights of 0.4, 0.4 and 0.2.
Taps ResizeTaps(int from, int to) {
  Taps taps(to);
  const double ratio = static_cast<double>(from) / to;
  for (int j = 0; j < to; ++j) {
    double a = j * ratio, b = (j + 1) * ratio;
    if (ratio < 1) {  // enlarging: a linear tent one source pixel wide
      // Enlarging 2 to 4, target 1 has its centre at 1.5 * 0.5 - 0.5 = 0.25 and spans 0.25 to
      // 1.25: source 0 weighs 0.75 and source 1 weighs 0.25.
      const double centre = (j + 0.5) * ratio - 0.5;
      a = centre;
      b = centre + 1;
    }
    double total = 0;
    for (int i = static_cast<int>(std::floor(a)); i < static_cast<int>(std::ceil(b)); ++i) {
      const double overlap = std::min(b, i + 1.0) - std::max(a, static_cast<double>(i));
      if (overlap <= 0) continue;
      // When enlarging, the span can reach past the border; the clamp then repeats the edge pixel.
      taps[j].push_back({std::clamp(i, 0, from - 1), static_cast<float>(overlap)});
      total += overlap;
    }
    for (auto& tap : taps[j]) tap.second = static_cast<float>(tap.second / total);
  }
  return taps;
}

}  // namespace

SoftImage Resize(const SoftImage& image, int width, int height) {
  // Scales across first and then down, which needs far fewer products than a full square of taps
  // for each pixel.
  const Taps tx = ResizeTaps(image.width(), width), ty = ResizeTaps(image.height(), height);
  SoftImage across(width, image.height()), out(width, height);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < width; ++x) {
      float* d = across.at(x, y);
      for (const auto& [i, w] : tx[x]) {
        const float* s = image.at(i, y);
        for (int k = 0; k < 4; ++k) d[k] += s[k] * w;
      }
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* d = out.at(x, y);
      for (const auto& [i, w] : ty[y]) {
        const float* s = across.at(x, i);
        for (int k = 0; k < 4; ++k) d[k] += s[k] * w;
      }
    }
  return out;
}

SoftImage FitLongest(const SoftImage& image, int longest) {
  const int m = std::max(image.width(), image.height());
  // 300 x 200 with a longest side of 100 gives 100 x 67; the lower limit of 1 keeps a thin picture
  // from vanishing, as 1000 x 2 would round to a height of 0.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<double>(image.width()) * longest / m)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<double>(image.height()) * longest / m)));
  return Resize(image, w, h);
}

}  // namespace makedata
