// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/cursors.h"

#include <cmath>
#include <functional>

#include "tools/makedata/canvas.h"

namespace makedata {

namespace {

using PathMaker = std::function<void(cairo_t*)>;

// Fills the path white and outlines it black, without anti-aliasing: a
// monochrome pointer has no half tones.
CursorShape Shape(const PathMaker& path, double outline = 1.6) {
  // Fill and outline get a canvas each, so every pixel can be judged for both before one of three
  // values is chosen.
  Canvas fill(kCursorSize, kCursorSize), ink(kCursorSize, kCursorSize);
  // Must come before the drawing, as it affects only what is drawn afterwards. The path is then
  // built twice because filling uses it up.
  for (Canvas* c : {&fill, &ink}) cairo_set_antialias(c->cr(), CAIRO_ANTIALIAS_NONE);
  path(fill.cr());
  cairo_set_source_rgb(fill.cr(), 1, 1, 1);
  cairo_fill(fill.cr());
  path(ink.cr());
  cairo_set_line_width(ink.cr(), outline);
  cairo_set_line_join(ink.cr(), CAIRO_LINE_JOIN_MITER);
  cairo_set_source_rgb(ink.cr(), 0, 0, 0);
  cairo_stroke(ink.cr());
  const SoftImage white = fill.Soft(), black = ink.Soft();
  CursorShape shape{};
  // Undrawn pixels keep alpha 0. Black is tested first, so the inner half of the outline wins over
  // the white beneath it. The shape is indexed row first.
  for (int y = 0; y < kCursorSize; ++y)
    for (int x = 0; x < kCursorSize; ++x)
      shape[y][x] = black.at(x, y)[3] > 0.5f   ? CursorPixel::kBlack
                    : white.at(x, y)[3] > 0.5f ? CursorPixel::kWhite
                                               : CursorPixel::kClear;
  return shape;
}

// Closes the outline itself, so the first point is not repeated at the end of the list.
void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
}

void ArrowPath(cairo_t* cr) {
  // The tip at 3.5 is the centre of pixel 3, which is the arrow's hot spot in DrawCursors.
  Polygon(cr, {{3.5, 3.5}, {3.5, 24.5}, {8.5, 19.5}, {12.5, 28.5}, {16.5, 26.5}, {12.5, 18.5}, {19.5, 18.5}});
}

// A hand pointing up; the fingertip is at (11, 5).
void PointingHandPath(cairo_t* cr) {
  cairo_move_to(cr, 8.5, 18);
  cairo_line_to(cr, 8.5, 7.5);
  // cairo_arc raises an end angle below the start by full turns, so pi to 0 runs over the top and
  // makes a rounded fingertip, here at y = 7.5 - 2.5 = 5.
  cairo_arc(cr, 11, 7.5, 2.5, kPi, 0);
  cairo_line_to(cr, 13.5, 14.5);
  // The folded fingers are 5 wide and start at the x where the last one ended; cairo_arc adds the
  // short joining line.
  cairo_arc(cr, 16, 14.5, 2.5, kPi, 0);
  cairo_arc(cr, 21, 15.5, 2.5, kPi, 0);
  cairo_arc(cr, 26, 16.5, 2.5, kPi, 0);
  cairo_line_to(cr, 28.5, 23);
  cairo_curve_to(cr, 28.5, 27, 26, 30.5, 22, 30.5);
  cairo_line_to(cr, 14, 30.5);
  cairo_curve_to(cr, 11, 30.5, 9, 28, 6.5, 24);
  cairo_line_to(cr, 3.5, 19.5);
  cairo_arc(cr, 5.5, 18, 2.4, kPi * 0.8, kPi * 1.9);
  cairo_close_path(cr);
}

// An open hand, fingers spread, centred on (17, 17).
void OpenHandPath(cairo_t* cr) {
  cairo_move_to(cr, 8.5, 17);
  cairo_line_to(cr, 8.5, 9);
  cairo_arc(cr, 10.5, 9, 2, kPi, 0);
  cairo_line_to(cr, 12.5, 14);
  cairo_line_to(cr, 12.5, 5.5);
  cairo_arc(cr, 14.5, 5.5, 2, kPi, 0);
  cairo_line_to(cr, 16.5, 13.5);
  cairo_line_to(cr, 16.5, 4.5);
  cairo_arc(cr, 18.5, 4.5, 2, kPi, 0);
  cairo_line_to(cr, 20.5, 14);
  cairo_line_to(cr, 20.5, 7);
  cairo_arc(cr, 22.5, 7, 2, kPi, 0);
  cairo_line_to(cr, 24.5, 21);
  cairo_line_to(cr, 27.5, 16.5);
  // The end becomes 2.2 pi, so this thumb tip turns through 0.9 pi.
  cairo_arc(cr, 28.5, 18, 1.8, kPi * 1.3, kPi * 0.2);
  cairo_line_to(cr, 25, 26);
  cairo_curve_to(cr, 23, 29.5, 21, 30.5, 17, 30.5);
  cairo_line_to(cr, 14, 30.5);
  cairo_curve_to(cr, 10.5, 30.5, 8.5, 27, 8.5, 23);
  cairo_close_path(cr);
}

void HourglassPath(cairo_t* cr) {
  Polygon(cr, {{7.5, 2.5}, {23.5, 2.5}, {23.5, 6.5}, {17.5, 15.5}, {23.5, 24.5}, {23.5, 28.5}, {7.5, 28.5},
               {7.5, 24.5}, {13.5, 15.5}, {7.5, 6.5}});
}

void BoldCrossPath(cairo_t* cr) {
  Polygon(cr, {{5.5, 9.5}, {9.5, 5.5}, {15.5, 11.5}, {21.5, 5.5}, {25.5, 9.5}, {19.5, 15.5}, {25.5, 21.5},
               {21.5, 25.5}, {15.5, 19.5}, {9.5, 25.5}, {5.5, 21.5}, {11.5, 15.5}});
}

void LeftRightArrowPath(cairo_t* cr) {
  Polygon(cr, {{1.5, 15.5}, {8.5, 8.5}, {8.5, 12.5}, {22.5, 12.5}, {22.5, 8.5}, {29.5, 15.5}, {22.5, 22.5},
               {22.5, 18.5}, {8.5, 18.5}, {8.5, 22.5}});
}

// The hourglass shows sand: black in the lower bulb and a trickle.
CursorShape HourglassShape() {
  CursorShape shape = Shape(HourglassPath, 2);
  // The sand widens downwards: row 20 takes pixels 15 and 16, row 26 takes 10 to 21. Only white
  // pixels change, which keeps the outline whole.
  for (int y = 20; y <= 26; ++y)
    for (int x = 0; x < kCursorSize; ++x)
      if (shape[y][x] == CursorPixel::kWhite && std::abs(x - 15.5) < (y - 18) * 0.75) shape[y][x] = CursorPixel::kBlack;
  // The trickle ends at row 19, just above the sand, which includes column 15.
  for (int y = 12; y <= 19; ++y) shape[y][15] = CursorPixel::kBlack;
  return shape;
}

}  // namespace

// The two numbers are the hot spot, x then y, in pixels of the shape. They follow the paths by
// hand, so moving a tip means changing them too.
std::array<CursorArt, 6> DrawCursors() {
  return {{
      {"arrow.cur", 3, 3, Shape(ArrowPath)},
      {"hand.cur", 11, 5, Shape(PointingHandPath)},
      {"grab.cur", 17, 17, Shape(OpenHandPath)},
      {"hourglass.cur", 15, 15, HourglassShape()},
      {"remove.cur", 15, 15, Shape(BoldCrossPath, 2)},
      {"flip.cur", 15, 15, Shape(LeftRightArrowPath)},
  }};
}

}  // namespace makedata
