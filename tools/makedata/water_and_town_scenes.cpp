// SPDX-License-Identifier: GPL-3.0-or-later
// The seabed and a town street.
#include <array>
#include <cmath>

#include "tools/makedata/page_backgrounds.h"
#include "tools/makedata/scenery.h"

namespace makedata {

namespace {

// Star leaves its outline as the current path; cairo_fill_preserve keeps that path alive so the
// darker edge can be stroked over the fill.
void Starfish(const Canvas& c, double x, double y, double size, double turn) {
  Star(c, x, y, size, size * 0.45, 5, turn);
  cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
  c.Source(Hex(0xFF8A4C));
  cairo_fill_preserve(c.cr());
  c.Source(Hex(0xD9602A));
  cairo_set_line_width(c.cr(), 1.5);
  cairo_stroke(c.cr());
}

// x is the left wall and ground the y of its foot; the house grows upward from there. With w 110,
// h 190 and ground 370 the wall top is at 180 and the roof's peak at 130.5.
void House(const Canvas& c, double x, double ground, double w, double h, Colour wall, Colour roof) {
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, x, ground - h, w, h);
  c.Source(wall);
  cairo_fill(cr);
  // The eaves stick out 8 on both sides and start 2 below the wall top, so roof and wall overlap
  // without a seam.
  cairo_move_to(cr, x - 8, ground - h + 2);
  cairo_line_to(cr, x + w / 2, ground - h - w * 0.45);
  cairo_line_to(cr, x + w + 8, ground - h + 2);
  cairo_close_path(cr);
  c.Source(roof);
  cairo_fill(cr);
  // windows in rows, a door in the middle
  const int columns = w > 100 ? 3 : 2;
  // The cast drops the fraction: h 190 gives 3 rows, h 140 gives 2, and h under 95 none. The
  // lowest window ends at least 51 above the ground, clear of the door, which is 42 tall.
  for (int row = 0; row < static_cast<int>((h - 50) / 45); ++row)
    for (int k = 0; k < columns; ++k) {
      // Centres each window in its share of the width; 12 is half a window.
      const double wx = x + (k + 0.5) * w / columns - 12, wy = ground - h + 18 + row * 45;
      c.RoundedRect(wx, wy, 24, 26, 4);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      c.Source(Hex(0x9ED8FF));
      cairo_set_line_width(cr, 0);
      cairo_rectangle(cr, wx + 3, wy + 3, 18, 20);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, wx + 11, wy + 3, 2, 20);
      cairo_rectangle(cr, wx + 3, wy + 12, 18, 2);
      cairo_fill(cr);
    }
  c.RoundedRect(x + w / 2 - 14, ground - 42, 28, 42, 6);
  c.Source(Darker(roof, 0.15));
  cairo_fill(cr);
}

// The trunk goes first, as the crown must cover its top.
void StreetTree(const Canvas& c, double x, double ground) {
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, x - 5, ground - 60, 10, 60);
  cairo_set_source_rgb(cr, 0.48, 0.3, 0.16);
  cairo_fill(cr);
  c.Circle(x, ground - 80, 30);
  c.Circle(x - 20, ground - 64, 20);
  c.Circle(x + 20, ground - 64, 20);
  cairo_set_source_rgb(cr, 0.27, 0.66, 0.3);
  cairo_fill(cr);
}

}  // namespace

// Paints back to front, each layer covering the last. One Dice serves seaweed, rocks and bubbles
// in turn, so adding or reordering a draw moves everything after it.
void DrawSeabed(const Canvas& c) {
  cairo_t* cr = c.cr();
  c.VerticalGradient(0, c.height(), Hex(0x5AC8F2), Hex(0x0E4F99));
  cairo_paint(cr);
  for (int i = 0; i < 6; ++i) {  // light from above
    const double x = 80 + i * 140;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + 50, 0);
    cairo_line_to(cr, x + 160, c.height());
    cairo_line_to(cr, x + 60, c.height());
    cairo_close_path(cr);
  }
  // All six beams are one path, filled once as a faint white veil over the water.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
  cairo_fill(cr);
  Dice dice(99);
  for (int i = 0; i < 14; ++i) {  // swaying seaweed
    const double x = dice.Range(10, c.width() - 10), h = dice.Range(90, 230), y = 520;
    cairo_move_to(cr, x, y);
    // The last step reaches the full height h. The sway stays within 10 either side, and i shifts
    // the phase so that neighbours bend differently.
    for (int k = 1; k <= 8; ++k) cairo_line_to(cr, x + 10 * std::sin(k * 0.9 + i), y - h * k / 8);
    cairo_set_source_rgb(cr, 0.10 + 0.05 * (i % 3), 0.55 + 0.05 * (i % 2), 0.30);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  Hill(c, 530, 18, 1.0, 0.01, Hex(0xF5E0A3), Hex(0xDBBD7A));
  for (int i = 0; i < 7; ++i) {  // rocks half in the sand
    const double x = dice.Range(20, c.width() - 20), r = dice.Range(18, 38);
    // The curve numbers must match those given to Hill above, or the rocks would leave the sand
    // line.
    const double y = HillY(x, 530, 18, 1.0, 0.01) + 12;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.4, 0.8);
    // With y pointing down, this is the upper half of a circle. The path keeps its squashed shape
    // after the restore: r 20 becomes 28 to each side and 16 high.
    cairo_arc(cr, 0, 0, r, kPi, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.62);
    cairo_fill(cr);
  }
  Starfish(c, 180, 560, 16, 0.3);
  Starfish(c, 640, 566, 13, -0.2);
  for (int i = 0; i < 40; ++i) {  // bubbles
    const double x = dice.Range(0, c.width()), y = dice.Range(20, 480), r = dice.Range(3, 10);
    c.Circle(x, y, r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The glint sits up and to the left, wholly inside the bubble.
    c.Circle(x - r * 0.35, y - r * 0.35, r * 0.25);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
  }
}

// Everything hangs on ground, the line where houses meet pavement; later shapes cover earlier
// ones.
void DrawTownStreet(const Canvas& c) {
  cairo_t* cr = c.cr();
  Sky(c, 330, Hex(0x74BEF7), Hex(0xE6F6FF));
  Cloud(c, 150, 70, 28);
  Cloud(c, 620, 50, 24);
  const double ground = 370;
  struct HouseLook {
    double x, w, h;
    uint32_t wall, roof;
  };
  const std::array<HouseLook, 7> houses{{{10, 110, 190, 0xFFD27A, 0xE0614A},
                                         {130, 95, 140, 0xA8E0F5, 0x4F7BD1},
                                         {240, 130, 230, 0xF7B2C4, 0x9A5BC4},
                                         {385, 100, 160, 0xC8EBA0, 0xE0614A},
                                         {500, 120, 200, 0xFFF0B0, 0x3FA36B},
                                         {635, 95, 150, 0xFFC29E, 0x4F7BD1},
                                         {745, 95, 210, 0xD9CCFF, 0xE0614A}}};
  for (const auto& h : houses) House(c, h.x, ground, h.w, h.h, Hex(h.wall), Hex(h.roof));
  // Each trunk, 10 wide, stands in a 15 wide gap between houses, such as 225 to 240.
  for (const double x : {232.0, 492.0, 738.0}) StreetTree(c, x, ground);
  // pavement, kerb, road with its dashes, far pavement
  cairo_rectangle(cr, 0, ground, c.width(), 40);
  cairo_set_source_rgb(cr, 0.86, 0.84, 0.8);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, ground + 40, c.width(), 6);
  cairo_set_source_rgb(cr, 0.65, 0.63, 0.6);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, ground + 46, c.width(), 150);
  c.VerticalGradient(ground + 46, c.height(), Hex(0x6B6F7A), Hex(0x575B66));
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  constexpr double kCrossingLeft = 590, kCrossingRight = 730;
  for (int x = 20; x < c.width(); x += 90) {
    // Leaves out dashes that would touch the crossing: those at 560 and 650 go, 470 and 740 stay.
    if (x + 50 > kCrossingLeft && x < kCrossingRight) continue;
    c.RoundedRect(x, ground + 118, 50, 8, 4);
    cairo_fill(cr);
  }
  // a zebra crossing
  for (int k = 0; k < 6; ++k) {
    // The stripes run from 600 to 722, inside the crossing's limits, and use the white set before
    // the dashes.
    cairo_rectangle(cr, kCrossingLeft + 10 + k * 22, ground + 52, 12, 132);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, ground + 196, c.width(), c.height());
  cairo_set_source_rgb(cr, 0.86, 0.84, 0.8);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.08);
  cairo_set_line_width(cr, 1);
  for (int x = 0; x < c.width(); x += 40) {
    // The half pixel centres a line of width 1 on one pixel column, instead of smearing it over
    // two.
    cairo_move_to(cr, x + 0.5, ground);
    cairo_line_to(cr, x + 0.5, ground + 40);
    cairo_move_to(cr, x + 0.5, ground + 196);
    cairo_line_to(cr, x + 0.5, c.height());
  }
  cairo_stroke(cr);
}

}  // namespace makedata
