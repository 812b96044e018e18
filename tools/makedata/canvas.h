// SPDX-License-Identifier: GPL-3.0-or-later
// A cairo drawing surface with the shapes every picture uses.
#pragma once

#include <cairo.h>

#include "tools/makedata/pixels.h"

namespace makedata {

class Canvas {
 public:
  Canvas(int width, int height);  // transparent ARGB
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }

  SoftImage Soft() const;
  Bitmap Keyed() const { return KeyOut(Soft()); }
  Bitmap Opaque(Colour under = {0, 0, 0}) const { return Flatten(Soft(), under); }

  void Source(Colour c, double alpha = 1.0) const;
  void RoundedRect(double x, double y, double w, double h, double radius) const;
  void Circle(double x, double y, double radius) const;
  void VerticalGradient(double y0, double y1, Colour top, Colour bottom) const;
  // Draws `image` centred on (x, y), scaled and turned by `angle` radians.
  void PaintImage(const SoftImage& image, double x, double y, double scale = 1.0, double angle = 0.0) const;
  void PaintBitmap(const Bitmap& bitmap, double x, double y) const;  // opaque, top-left

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A premultiplied image as a cairo surface (the caller destroys it).
cairo_surface_t* ToSurface(const SoftImage& image);

}  // namespace makedata
