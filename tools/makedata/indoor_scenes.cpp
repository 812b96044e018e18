// SPDX-License-Identifier: GPL-3.0-or-later
// The indoor pages: a toy room and a party.
#include <array>
#include <cmath>

#include "tools/makedata/page_backgrounds.h"
#include "tools/makedata/scenery.h"

namespace makedata {

namespace {

// Paints two page backgrounds with cairo from back to front, so the order of the blocks decides
// what covers what. Both scenes flood the canvas with a wall colour, add what hangs or floats in
// front of it, and then lay the floor from a fixed height down. Shapes follow one pattern: build a
// path, set a source, then fill or stroke, which also clears the path for the next shape. Wall,
// floor and repeats follow the canvas size, while the furniture sits at fixed pixels.
void WoodenFloor(const Canvas& c, double top) {
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, top, c.width(), c.height() - top);
  c.VerticalGradient(top, c.height(), Hex(0xE3B47C), Hex(0xC98F52));
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.45, 0.25, 0.08, 0.35);
  cairo_set_line_width(cr, 1.5);
  for (double y = top; y < c.height(); y += 28) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, c.width(), y);
  }
  Dice dice(3);
  for (double y = top; y < c.height(); y += 28)
    for (double x = dice.Range(0, 140); x < c.width(); x += 180) {
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y + 28);
    }
  cairo_stroke(cr);
}

void Balloon(const Canvas& c, double x, double y, double r, Colour colour) {
  cairo_t* cr = c.cr();
  // (x, y) is the centre of the body, which is 1.2 r tall each way. With y = 190 and r = 34 the
  // string runs from 230.8 to 305.6.
  cairo_move_to(cr, x, y + r * 1.2);
  cairo_curve_to(cr, x - 10, y + r * 2, x + 10, y + r * 2.6, x, y + r * 3.4);
  cairo_set_source_rgba(cr, 0.3, 0.3, 0.35, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1, 1.2);
  c.Circle(0, 0, r);
  // Cairo keeps path points already transformed, so the circle stays an ellipse after the restore.
  cairo_restore(cr);
  c.Source(colour);
  cairo_fill(cr);
  c.Circle(x - r * 0.35, y - r * 0.45, r * 0.22);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
}

}  // namespace

void DrawToyRoom(const Canvas& c) {
  cairo_t* cr = c.cr();
  const double floorTop = 400;
  // striped wallpaper with little stars
  cairo_set_source_rgb(cr, 0.93, 0.9, 1.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.88, 0.84, 0.98);
  for (int x = 0; x < c.width(); x += 48) cairo_rectangle(cr, x, 0, 24, floorTop);
  cairo_fill(cr);
  Dice dice(21);
  for (int i = 0; i < 40; ++i) {
    Star(c, dice.Range(0, c.width()), dice.Range(10, floorTop - 20), 6, 2.6, 5, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
  }
  // a window with the sky in it
  c.RoundedRect(90, 60, 200, 170, 10);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_rectangle(cr, 100, 70, 180, 150);
  c.VerticalGradient(70, 220, Hex(0x6CB8F5), Hex(0xD9F2FF));
  cairo_fill(cr);
  Cloud(c, 170, 130, 18);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The bars cross at (190, 145), the middle of the pane, and come after the cloud so that they
  // pass in front of it.
  cairo_rectangle(cr, 186, 70, 8, 150);
  cairo_rectangle(cr, 100, 141, 180, 8);
  cairo_fill(cr);
  // curtains
  for (const double side : {0.0, 1.0}) {
    // The curtains span 74 to 118 and 262 to 306, mirrored about the window's centre at 190.
    const double x = side == 0 ? 74 : 262;
    c.RoundedRect(x, 48, 44, 200, 14);
    cairo_set_source_rgb(cr, 0.98, 0.55, 0.62);
    cairo_fill(cr);
  }
  // a shelf on the right wall
  cairo_rectangle(cr, 520, 180, 250, 14);
  cairo_set_source_rgb(cr, 0.75, 0.5, 0.28);
  cairo_fill(cr);
  const Colour blocks[] = {Hex(0xFF6B6B), Hex(0xFFD93D), Hex(0x6BCB77), Hex(0x4D96FF)};
  for (int k = 0; k < 4; ++k) {
    // 136 + 44 = 180, the top edge of the shelf, so the blocks stand on it.
    c.RoundedRect(540 + k * 56, 136, 42, 44, 5);
    c.Source(blocks[k]);
    cairo_fill(cr);
  }
  // skirting board, floor, a round rug
  cairo_rectangle(cr, 0, floorTop - 12, c.width(), 12);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  WoodenFloor(c, floorTop);
  cairo_save(cr);
  cairo_translate(cr, 430, 500);
  // Flattens the rings: the outer radius of 300 becomes 96 in height, so the rug spans 404 to 596
  // and stays below the floor's top edge at 400.
  cairo_scale(cr, 1, 0.32);
  const Colour rings[] = {Hex(0x6FC3F0), Hex(0xFFFFFF), Hex(0xFFB347), Hex(0xFFFFFF), Hex(0x8ED97C)};
  for (int k = 0; k < 5; ++k) {
    // Radii run 300, 245, 190, 135, 80. The largest goes first, as each disc covers the middle of
    // the one before.
    c.Circle(0, 0, 300 - k * 55);
    c.Source(rings[k]);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawParty(const Canvas& c) {
  cairo_t* cr = c.cr();
  const double floorTop = 440;
  cairo_set_source_rgb(cr, 1.0, 0.95, 0.8);
  cairo_paint(cr);
  Dice dice(8);
  // polka dots on the wall
  for (int y = 20; y < floorTop; y += 44)
    for (int x = (y / 44) % 2 ? 22 : 0; x < c.width(); x += 44) {
      // Every other row is shifted by half a step: y = 20 gives 20 / 44 = 0 and starts at x = 0, y
      // = 64 gives 1 and starts at 22.
      c.Circle(x, y, 5);
      cairo_set_source_rgb(cr, 1.0, 0.88, 0.65);
      cairo_fill(cr);
    }
  // two strings of bunting
  const Colour flags[] = {Hex(0xFF5A5A), Hex(0xFFC83D), Hex(0x5AB0FF), Hex(0x6BCB77), Hex(0xB37CF0), Hex(0xFF8AC8)};
  for (int string = 0; string < 2; ++string) {
    const double y0 = 10 + string * 36, sag = 46;
    // Half a sine wave: no sag at the two edges, the full 46 pixels in the middle, or 36.8 for the
    // second string.
    auto lineY = [&](double x) { return y0 + sag * std::sin(kPi * x / c.width()) * (string ? 0.8 : 1.0); };
    cairo_move_to(cr, 0, lineY(0));
    for (int x = 0; x <= c.width(); x += 8) cairo_line_to(cr, x, lineY(x));
    cairo_set_source_rgb(cr, 0.45, 0.35, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The second string starts three colours further on, and its flags start 28 pixels later, half
    // the 56-pixel spacing.
    int k = string * 3;
    for (double x = 20 + string * 28; x < c.width() - 20; x += 56, ++k) {
      const double ya = lineY(x - 18), yb = lineY(x + 18);
      cairo_move_to(cr, x - 18, ya);
      cairo_line_to(cr, x + 18, yb);
      // The upper corners sit on the string at their own heights, so a flag tilts with it; the tip
      // hangs 40 pixels below their mean.
      cairo_line_to(cr, x, (ya + yb) / 2 + 40);
      cairo_close_path(cr);
      c.Source(flags[k % 6]);
      cairo_fill(cr);
    }
  }
  // balloons in the corners
  Balloon(c, 60, 190, 34, Hex(0xFF5A5A));
  Balloon(c, 118, 230, 30, Hex(0x5AB0FF));
  Balloon(c, 780, 190, 34, Hex(0xFFC83D));
  Balloon(c, 725, 235, 30, Hex(0xB37CF0));
  // confetti
  for (int i = 0; i < 90; ++i) {
    const double x = dice.Range(0, c.width()), y = dice.Range(100, floorTop - 10);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, dice.Range(0, kPi));
    cairo_rectangle(cr, -4, -1.5, 8, 3);
    cairo_restore(cr);
    c.Source(flags[dice.Below(6)], 0.8);
    cairo_fill(cr);
  }
  // a floor of soft pink and cream tiles
  cairo_rectangle(cr, 0, floorTop - 8, c.width(), 8);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  constexpr double kTile = 42;
  for (int row = 0; floorTop + row * kTile < c.height(); ++row)
    for (int k = 0; k * kTile < c.width(); ++k) {
      cairo_rectangle(cr, k * kTile, floorTop + row * kTile, kTile, kTile);
      if ((row + k) % 2)
        cairo_set_source_rgb(cr, 1.0, 0.86, 0.9);
      else
        cairo_set_source_rgb(cr, 1.0, 0.97, 0.93);
      cairo_fill(cr);
    }
}

}  // namespace makedata
