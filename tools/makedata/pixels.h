// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of picture the generator works with: soft-edged premultiplied
// float RGBA for drawing and scaling, and the program's 24-bit RGB with its
// magenta colour key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace makedata {

inline constexpr double kPi = std::numbers::pi;

struct Colour {
  double r{0}, g{0}, b{0};
};

Colour Hex(uint32_t rrggbb);
Colour Mix(Colour a, Colour b, double t);  // t = 0 gives a, 1 gives b
Colour Lighter(Colour c, double t);        // towards white
Colour Darker(Colour c, double t);         // towards black

// Premultiplied RGBA, 0..1, rows top-down.
class SoftImage {
 public:
  SoftImage() = default;
  SoftImage(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  float* at(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  const float* at(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

 private:
  int width_{0};
  int height_{0};
  std::vector<float> pixels_;
};

// 24-bit RGB, rows top-down (the files store them bottom-up).
class Bitmap {
 public:
  static constexpr uint8_t kKeyR = 255, kKeyG = 0, kKeyB = 255;

  Bitmap() = default;
  Bitmap(int width, int height, Colour fill);
  static Bitmap Keyed(int width, int height);  // all transparent magenta

  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t* at(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 3]; }
  const uint8_t* at(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 3]; }
  bool IsKey(int x, int y) const;

  Bitmap Crop(int x, int y, int width, int height) const;
  void Paste(const Bitmap& source, int x, int y);       // opaque
  void PasteKeyed(const Bitmap& source, int x, int y);  // skips magenta, clips
  void PasteMirroredKeyed(const Bitmap& source, int x, int y);
  Bitmap Magnified(int factor) const;

 private:
  int width_{0};
  int height_{0};
  std::vector<uint8_t> pixels_;
};

uint8_t ToByte(float v);

// Hard keying for a picture the program draws with magenta transparent: a pixel
// at least half covered becomes opaque in its own (un-premultiplied) colour,
// everything else exact magenta. Edges thus never blend with the key; an opaque
// pixel that happens to be exact magenta is nudged off it.
Bitmap KeyOut(const SoftImage& image);

// An opaque picture: the image over a solid colour.
Bitmap Flatten(const SoftImage& image, Colour under);

// Area-averaging resize (linear when enlarging), in premultiplied space.
SoftImage Resize(const SoftImage& image, int width, int height);
// Scales so that the longer side becomes `longest` pixels.
SoftImage FitLongest(const SoftImage& image, int longest);

}  // namespace makedata
