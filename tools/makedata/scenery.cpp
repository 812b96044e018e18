// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/scenery.h"

#include <cmath>

namespace makedata {

// Paints landscape pieces with cairo straight onto the caller's canvas, each built from back to
// front so that later fills cover earlier ones. Star is the exception: it only lays a closed path,
// and the caller must fill or stroke it. Hill takes its crest from HillY, so other code can call
// HillY with the same numbers to place things on the line. GumLeaf restores the cairo state it
// found, while the other painters leave their last source set, so set a colour again before
// drawing on.
void GumLeaf(const Canvas& c, double x, double y, double length, double angle, Colour light, Colour dark,
             double outline) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  const double w = length * 0.2;
  cairo_move_to(cr, -length / 2, 0);
  cairo_curve_to(cr, -length * 0.25, -w * 1.3, length * 0.2, -w * 1.1, length / 2, -w * 0.15);
  cairo_curve_to(cr, length * 0.2, w * 0.6, -length * 0.25, w * 0.9, -length / 2, 0);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -w, 0, w);
  cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, g);
  // The context holds its own reference to the pattern once it is the source, so dropping this one
  // here is fine even though the fill comes later.
  cairo_pattern_destroy(g);
  if (outline > 0) {
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
  // the midrib
  cairo_move_to(cr, -length / 2, 0);
  cairo_curve_to(cr, -length * 0.1, -w * 0.25, length * 0.2, -w * 0.2, length * 0.45, -w * 0.15);
  cairo_set_source_rgba(cr, 0.95, 0.9, 0.6, 0.8);
  cairo_set_line_width(cr, std::max(1.0, length * 0.02));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Both passes go into a group that is painted once with alpha; fading each fill instead would let
// the blue shadow show through the white. The first pass sits 0.12 of the size lower, so only a
// rim of it shows beneath the puffs.
void Cloud(const Canvas& c, double x, double y, double size, double alpha) {
  static constexpr double kPuffs[][3] = {{0, 0, 1.0},        {-0.9, 0.25, 0.7}, {0.95, 0.2, 0.75}, {-0.4, -0.45, 0.72},
                                         {0.45, -0.5, 0.8}, {1.6, 0.35, 0.5},  {-1.55, 0.4, 0.5}};
  cairo_t* cr = c.cr();
  cairo_push_group(cr);
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& p : kPuffs) c.Circle(x + p[0] * size, y + p[1] * size + (pass ? 0 : size * 0.12), p[2] * size);
    if (pass == 0)
      cairo_set_source_rgb(cr, 0.78, 0.86, 0.95);
    else
      cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void Flower(const Canvas& c, double x, double y, double radius, Colour petals, int petalCount, double turn) {
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0.2, 0.55, 0.2);
  cairo_set_line_width(cr, std::max(1.0, radius * 0.25));
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x - radius * 0.3, y + radius * 1.5, x + radius * 0.3, y + radius * 2.5, x, y + radius * 3.2);
  cairo_stroke(cr);
  for (int i = 0; i < petalCount; ++i) {
    const double a = turn + i * 2 * kPi / petalCount;
    // The rotation and squash apply only while the arc is added. The path survives the restore, so
    // the 0.8 outline is stroked unscaled and keeps an even width around the ellipse.
    cairo_save(cr);
    cairo_translate(cr, x + std::cos(a) * radius * 0.75, y + std::sin(a) * radius * 0.75);
    cairo_rotate(cr, a);
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, 0, 0, radius * 0.62, 0, 2 * kPi);
    cairo_restore(cr);
    c.Source(petals);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  c.Circle(x, y, radius * 0.42);
  cairo_set_source_rgb(cr, 1.0, 0.82, 0.15);
  cairo_fill(cr);
}

// Corners alternate between the outer and inner radius, half a point apart: 5 points give 10
// corners at 36 degree steps. Subtracting a quarter turn puts the first tip straight up when turn
// is 0, as y grows downwards.
void Star(const Canvas& c, double x, double y, double outer, double inner, int points, double turn) {
  cairo_t* cr = c.cr();
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = turn - kPi / 2 + i * kPi / points;
    const double r = (i % 2) ? inner : outer;
    if (i == 0)
      cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    else
      cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// The two sine weights add up to 1, so the result stays within amplitude of base. Subtracting
// makes a positive wave rise on the screen.
double HillY(double x, double base, double amplitude, double phase, double frequency) {
  return base - amplitude * (0.6 * std::sin(x * frequency + phase) + 0.4 * std::sin(x * frequency * 2.3 + phase * 1.7));
}

void Hill(const Canvas& c, double base, double amplitude, double phase, double frequency, Colour top, Colour bottom) {
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, c.height());
  // Samples every 4 pixels; a width divisible by 4, such as 1024, puts the last one exactly on the
  // right edge.
  for (int x = 0; x <= c.width(); x += 4) cairo_line_to(cr, x, HillY(x, base, amplitude, phase, frequency));
  cairo_line_to(cr, c.width(), c.height());
  cairo_close_path(cr);
  // The gradient starts at the highest y the crest can reach, so the top colour belongs to the
  // peaks.
  c.VerticalGradient(base - amplitude, c.height(), top, bottom);
  cairo_fill(cr);
}

void Sun(const Canvas& c, double x, double y, double radius) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, radius * 0.6, x, y, radius * 3.2);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.7, 0.7);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.97, 0.7, 0);
  cairo_set_source(cr, glow);
  c.Circle(x, y, radius * 3.2);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  // Twelve triangles, 30 degrees apart, gather in one path for a single fill. Their bases start at
  // 1.15 radii, which leaves a ring of glow between rays and disc.
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6 + 0.1;
    cairo_move_to(cr, x + std::cos(a - 0.13) * radius * 1.15, y + std::sin(a - 0.13) * radius * 1.15);
    cairo_line_to(cr, x + std::cos(a) * radius * 1.8, y + std::sin(a) * radius * 1.8);
    cairo_line_to(cr, x + std::cos(a + 0.13) * radius * 1.15, y + std::sin(a + 0.13) * radius * 1.15);
    cairo_close_path(cr);
  }
  cairo_set_source_rgb(cr, 1.0, 0.85, 0.25);
  cairo_fill(cr);
  cairo_pattern_t* disc = cairo_pattern_create_radial(x - radius * 0.3, y - radius * 0.3, radius * 0.1, x, y, radius);
  cairo_pattern_add_color_stop_rgb(disc, 0, 1, 0.98, 0.6);
  cairo_pattern_add_color_stop_rgb(disc, 1, 1.0, 0.78, 0.1);
  cairo_set_source(cr, disc);
  c.Circle(x, y, radius);
  cairo_fill(cr);
  cairo_pattern_destroy(disc);
}

// Takes two numbers from the caller's dice for each tuft, x before y, so a changed count also
// shifts whatever is drawn from the same dice afterwards. All blades share one stroke, so crossing
// blades do not build up the 0.7 opacity.
void GrassTufts(const Canvas& c, Dice& dice, int count, double top, double bottom, Colour colour) {
  cairo_t* cr = c.cr();
  c.Source(colour, 0.7);
  cairo_set_line_width(cr, 1.5);
  for (int i = 0; i < count; ++i) {
    const double x = dice.Range(0, c.width()), y = dice.Range(top, bottom);
    // Lower tufts look nearer and grow taller: 4 pixels at top, 14 at 180 pixels below it.
    const double l = 4 + (y - top) / 18;
    for (int k = -1; k <= 1; ++k) {
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + k * l * 0.2, y - l * 0.5, x + k * l * 0.5, y - l * 0.8, x + k * l * 0.6, y - l);
    }
  }
  cairo_stroke(cr);
}

}  // namespace makedata
