// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace makedata {

// Draws through a cairo context onto an ARGB surface and converts between cairo's packed pixels
// and the float pictures. The shape helpers only add a path and the colour helpers only set the
// source, so a fill or stroke has to follow; PaintImage and PaintBitmap draw at once and restore
// the context. Soft reads the result out and ToSurface goes the opposite way, both with colours
// premultiplied by alpha. The context is created from the surface, so surface_ must be declared
// before cr_.
Canvas::Canvas(int width, int height)
    : width_{width},
      height_{height},
      surface_{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)},
      cr_{cairo_create(surface_)} {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

SoftImage Canvas::Soft() const {
  // Cairo must finish pending drawing before its pixels are read directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  SoftImage out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      uint32_t v;
      std::memcpy(&v, data + static_cast<size_t>(y) * stride + x * 4, 4);
      float* o = out.at(x, y);
      // Colours stay premultiplied: 0x80800000, half-covered red, becomes 0.502, 0, 0 with alpha
      // 0.502.
      o[0] = static_cast<float>((v >> 16) & 255) / 255.f;
      o[1] = static_cast<float>((v >> 8) & 255) / 255.f;
      o[2] = static_cast<float>(v & 255) / 255.f;
      o[3] = static_cast<float>(v >> 24) / 255.f;
    }
  return out;
}

void Canvas::Source(Colour c, double alpha) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

void Canvas::RoundedRect(double x, double y, double w, double h, double radius) const {
  // Without a new sub-path, cairo would draw a line from the current point to the first arc. The
  // straight sides come from cairo joining each arc to the one before.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, kPi / 2);
  cairo_arc(cr_, x + radius, y + h - radius, radius, kPi / 2, kPi);
  cairo_arc(cr_, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr_);
}

void Canvas::Circle(double x, double y, double radius) const {
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x, y, radius, 0, 2 * kPi);
}

void Canvas::VerticalGradient(double y0, double y1, Colour top, Colour bottom) const {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr_, g);
  // The context keeps its own reference, so only the local one is given up.
  cairo_pattern_destroy(g);
}

void Canvas::PaintImage(const SoftImage& image, double x, double y, double scale, double angle) const {
  cairo_surface_t* s = ToSurface(image);
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_rotate(cr_, angle);
  cairo_scale(cr_, scale, scale);
  // Cairo applies the last transformation first: the image is centred on the origin, scaled,
  // turned and then moved, so x, y is where its centre lands. A 100 by 60 image starts at -50,
  // -30.
  cairo_set_source_surface(cr_, s, -image.width() / 2.0, -image.height() / 2.0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(s);
}

// Unlike in PaintImage, x, y is the top left corner.
void Canvas::PaintBitmap(const Bitmap& bitmap, double x, double y) const {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width(), bitmap.height());
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int row = 0; row < bitmap.height(); ++row)
    for (int col = 0; col < bitmap.width(); ++col) {
      const uint8_t* p = bitmap.at(col, row);
      const uint32_t v = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      std::memcpy(data + static_cast<size_t>(row) * stride + col * 4, &v, 4);
    }
  // Tells cairo that the pixels were changed without its drawing calls.
  cairo_surface_mark_dirty(s);
  cairo_save(cr_);
  cairo_set_source_surface(cr_, s, x, y);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(s);
}

// The caller owns the returned surface and must destroy it, as PaintImage does.
cairo_surface_t* ToSurface(const SoftImage& image) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const float* c = image.at(x, y);
      const uint8_t a = ToByte(c[3]);
      // A premultiplied colour may not exceed its alpha, so with alpha 100 a red of 120 is cut to
      // 100.
      const uint8_t r = std::min(ToByte(c[0]), a), g = std::min(ToByte(c[1]), a), b = std::min(ToByte(c[2]), a);
      const uint32_t v = (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
      std::memcpy(data + static_cast<size_t>(y) * stride + x * 4, &v, 4);
    }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace makedata
