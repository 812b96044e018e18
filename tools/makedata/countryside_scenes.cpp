// SPDX-License-Identifier: GPL-3.0-or-later
// The outdoor pages: meadow, farm, forest under a big sky, and a picnic.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/makedata/page_backgrounds.h"
#include "tools/makedata/scenery.h"

namespace makedata {

namespace {

// Paints four outdoor pages with cairo, from back to front: sky, sun and clouds come first, then
// hills and objects, then grass and flowers, so later shapes cover earlier ones and the order of
// calls is the depth. Small helpers draw trees, flowers and birds on the caller's Canvas and leave
// their colour and line settings behind, so the scenes set a source before their next own fill.
// Each scene builds its Dice from a fixed number and hands it from helper to helper, so one more
// roll early on shifts what is scattered after it.
const Colour kSkyTop = Hex(0x56A6F2), kSkyLow = Hex(0xCDEDFF);
const std::array<Colour, 6> kFlowerColours{Hex(0xF24D59), Hex(0xFFFFFF), Hex(0xA673F2),
                                           Hex(0xFF9A26), Hex(0xFA8CCB), Hex(0x59A6FF)};

// The foot of the trunk is at (x, groundY) and the crown reaches 1.9 times `size` above it, about
// 148 pixels for size 78. The trunk runs 0.05 of the size below the ground line so that no gap
// shows at its foot.
void RoundTree(const Canvas& c, double x, double groundY, double size, bool apples) {
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0.50, 0.32, 0.18);
  cairo_rectangle(cr, x - size * 0.09, groundY - size * 0.95, size * 0.18, size);
  cairo_fill(cr);
  const double leaves[][3] = {{0, -1.25, 0.5}, {-0.4, -1.0, 0.37}, {0.4, -1.0, 0.37}, {-0.24, -1.55, 0.35}, {0.26, -1.5, 0.36}};
  for (const auto& l : leaves) c.Circle(x + l[0] * size, groundY + l[1] * size, l[2] * size);
  cairo_set_source_rgb(cr, 0.20, 0.55, 0.22);
  cairo_fill(cr);
  // The highlights are the same five circles at 0.7 of their radius, moved up and left. They are
  // gathered into one path and filled once; separate half-transparent fills would build up
  // brighter patches where the circles overlap.
  for (const auto& l : leaves)
    c.Circle(x + (l[0] - l[2] * 0.2) * size, groundY + (l[1] - l[2] * 0.25) * size, l[2] * size * 0.7);
  cairo_set_source_rgba(cr, 0.45, 0.78, 0.35, 0.5);
  cairo_fill(cr);
  if (!apples) return;
  // The apples roll their own Dice, so turning them on or off leaves the scene's scatter alone.
  Dice dice(11);
  for (int i = 0; i < 6; ++i) {
    c.Circle(x + dice.Range(-0.6, 0.6) * size, groundY + dice.Range(-1.65, -0.85) * size, size * 0.06);
    cairo_set_source_rgb(cr, 0.9, 0.15, 0.15);
    cairo_fill(cr);
  }
}

// Three stacked triangles filled as one path over a short trunk. The tip rises above `height`: the
// top tier has its base at 0.64 of it and is 0.45 high, so it ends at 1.09.
void PineTree(const Canvas& c, double x, double groundY, double height, Colour colour) {
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0.42, 0.27, 0.15);
  cairo_rectangle(cr, x - height * 0.04, groundY - height * 0.15, height * 0.08, height * 0.16);
  cairo_fill(cr);
  for (int tier = 0; tier < 3; ++tier) {
    // `width` is half the tier's width. Tiers start 0.26 of the height apart but are 0.45 high, so
    // each overlaps the next.
    const double base = groundY - height * (0.12 + tier * 0.26), width = height * (0.42 - tier * 0.1);
    cairo_move_to(cr, x - width, base);
    cairo_line_to(cr, x, base - height * 0.45);
    cairo_line_to(cr, x + width, base);
    cairo_close_path(cr);
  }
  c.Source(colour);
  cairo_fill(cr);
}

// Scatters up to `count` flowers, leaving out those whose centre lies strictly between the two
// keep-clear limits. Equal limits such as -1 and -1 leave out none.
void FlowerField(const Canvas& c, Dice& dice, int count, double top, double bottom, double keepClearLeft,
                 double keepClearRight) {
  std::vector<std::array<double, 3>> flowers;
  for (int i = 0; i < count; ++i) {
    const double y = dice.Range(top, bottom);
    // y is rolled first, then x, then the style number; a braced list is evaluated from left to
    // right, so this order is fixed.
    flowers.push_back({dice.Range(10, c.width() - 10), y, dice.Unit()});
  }
  // Sorted by y so that flowers nearer the front are drawn over those behind.
  std::sort(flowers.begin(), flowers.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
  for (const auto& f : flowers) {
    if (f[0] > keepClearLeft && f[0] < keepClearRight) continue;
    // Size grows towards the viewer: a flower 100 pixels below `top` gets 3 + 5 = 8.
    const double r = 3 + (f[1] - top) / 20;
    // One roll sets three things at once. A roll of 0.55 gives colour 3, the count 6 (5 + 5 % 2)
    // and the last value 3.3. The % 6 keeps the colour index inside the table.
    Flower(c, f[0], f[1], r, kFlowerColours[static_cast<int>(f[2] * 6) % 6], 5 + static_cast<int>(f[2] * 10) % 2,
           f[2] * 6);
  }
}

void Birds(const Canvas& c, Dice& dice, int count, double top, double bottom) {
  cairo_t* cr = c.cr();
  cairo_set_source_rgba(cr, 0.2, 0.25, 0.35, 0.7);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    // (x, y) is the dip between the wings and s the reach of one wing. All birds share one path
    // and one stroke, so crossing wings do not darken.
    const double x = dice.Range(40, c.width() - 40), y = dice.Range(top, bottom), s = dice.Range(5, 9);
    cairo_move_to(cr, x - s, y - s * 0.3);
    cairo_curve_to(cr, x - s * 0.6, y - s * 0.8, x - s * 0.2, y - s * 0.5, x, y);
    cairo_curve_to(cr, x + s * 0.2, y - s * 0.5, x + s * 0.6, y - s * 0.8, x + s, y - s * 0.3);
  }
  cairo_stroke(cr);
}

}  // namespace

void DrawMeadow(const Canvas& c) {
  cairo_t* cr = c.cr();
  Sky(c, 380, kSkyTop, kSkyLow);
  Sun(c, 700, 95, 50);
  Cloud(c, 160, 95, 38);
  Cloud(c, 430, 60, 28);
  Cloud(c, 560, 175, 22);
  Hill(c, 330, 40, 0.3, 0.006, Hex(0x9ED48C), Hex(0x80BF73));
  // The tree stands on the hill drawn just after it, so HillY gets that hill's numbers and the two
  // calls must change together. The extra 4 pixels sink the trunk, and the hill then covers its
  // foot.
  RoundTree(c, 250, HillY(250, 395, 35, 2.0, 0.008) + 4, 78, true);
  Hill(c, 395, 35, 2.0, 0.008, Hex(0x78C754), Hex(0x5CA840));
  Hill(c, 470, 28, 4.1, 0.005, Hex(0x61BD38), Hex(0x388C24));
  // a sandy path winding to the front
  cairo_move_to(cr, 560, c.height());
  // Up the left edge and back down the right one. The path is 100 pixels wide at the front (560 to
  // 660) and 6 at its far end (610 to 616).
  cairo_curve_to(cr, 540, 520, 470, 480, 520, 440);
  cairo_curve_to(cr, 560, 410, 600, 420, 610, 400);
  cairo_line_to(cr, 616, 401);
  cairo_curve_to(cr, 620, 430, 600, 440, 580, 460);
  cairo_curve_to(cr, 540, 500, 620, 540, 660, c.height());
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.93, 0.84, 0.62);
  cairo_fill(cr);
  Dice dice(1234);
  GrassTufts(c, dice, 240, 440, c.height() + 10, Hex(0x26731A));
  // 500 to 680 keeps flower centres off the path, whose left edge swings out to about x = 502 and
  // whose right edge ends at 660.
  FlowerField(c, dice, 70, 420, c.height() - 20, 500, 680);
}

void DrawFarm(const Canvas& c) {
  cairo_t* cr = c.cr();
  Sky(c, 330, Hex(0x6CB8F5), Hex(0xE2F4FF));
  Sun(c, 120, 80, 40);
  Cloud(c, 420, 80, 30);
  Cloud(c, 690, 120, 26);
  Hill(c, 300, 30, 1.2, 0.007, Hex(0xB5DC8E), Hex(0x9CCB75));
  // the barn on the far hill
  const double bx = 600, by = HillY(600, 300, 30, 1.2, 0.007) + 10;
  // bx is the barn's left wall and by its foot, taken from the far hill's own numbers at that wall
  // and sunk 10 pixels into the slope.
  cairo_rectangle(cr, bx, by - 110, 150, 110);
  cairo_set_source_rgb(cr, 0.82, 0.18, 0.16);
  cairo_fill(cr);
  // The roof overhangs the 150 pixel wall by 12 on both sides and laps 2 pixels over its top, so
  // no hill shows through a seam.
  cairo_move_to(cr, bx - 12, by - 108);
  cairo_line_to(cr, bx + 75, by - 165);
  cairo_line_to(cr, bx + 162, by - 108);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.55, 0.16, 0.14);
  cairo_fill(cr);
  cairo_rectangle(cr, bx + 50, by - 68, 50, 68);
  cairo_set_source_rgb(cr, 0.98, 0.96, 0.9);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.82, 0.18, 0.16);
  cairo_set_line_width(cr, 5);
  cairo_move_to(cr, bx + 52, by - 66);
  cairo_line_to(cr, bx + 98, by - 2);
  cairo_move_to(cr, bx + 98, by - 66);
  cairo_line_to(cr, bx + 52, by - 2);
  cairo_stroke(cr);
  c.Circle(bx + 75, by - 122, 12);
  cairo_set_source_rgb(cr, 0.98, 0.96, 0.9);
  cairo_fill(cr);
  // the field and a wooden fence across it
  Hill(c, 380, 14, 0.4, 0.006, Hex(0x8DD05F), Hex(0x4FA336));
  const double fenceY = 400;
  cairo_set_source_rgb(cr, 0.72, 0.52, 0.32);
  for (int x = 10; x < c.width(); x += 56) {
    c.RoundedRect(x, fenceY - 50, 12, 62, 3);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, fenceY - 40, c.width(), 9);
  cairo_rectangle(cr, 0, fenceY - 16, c.width(), 9);
  cairo_fill(cr);
  // round hay bales
  for (const double x : {110.0, 190.0}) {
    // The path is kept after the fill so the same circle can be outlined.
    c.Circle(x, 468, 34);
    cairo_set_source_rgb(cr, 0.93, 0.78, 0.38);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.78, 0.6, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Rings at 10, 19 and 28 stay inside the bale's radius of 34 and reuse the outline's colour
    // and width.
    for (double r = 10; r < 32; r += 9) {
      cairo_arc(cr, x, 468, r, 0, 2 * kPi);
      cairo_stroke(cr);
    }
  }
  Dice dice(77);
  GrassTufts(c, dice, 200, 420, c.height() + 10, Hex(0x2F7A1E));
  FlowerField(c, dice, 26, 440, c.height() - 20, -1, -1);
}

void DrawForestAndSky(const Canvas& c) {
  Sky(c, 400, Hex(0x3F8FEA), Hex(0xD8F1FF));
  cairo_t* cr = c.cr();
  // a faint rainbow behind the clouds
  const Colour bands[] = {Hex(0xFF5A5A), Hex(0xFFA34D), Hex(0xFFE45C), Hex(0x7CD96B), Hex(0x5AB0FF), Hex(0x9C7CF0)};
  for (int i = 0; i < 6; ++i) {
    // With y pointing down, the angles from pi to 2 pi go over the top. Radii step by 12, the same
    // as the line width, so the translucent bands touch without overlapping.
    cairo_arc(cr, 620, 380, 300 - i * 12, kPi, 2 * kPi);
    c.Source(bands[i], 0.28);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
  }
  Cloud(c, 130, 80, 34);
  Cloud(c, 380, 140, 26);
  Cloud(c, 700, 70, 30);
  Dice dice(42);
  Birds(c, dice, 5, 60, 200);
  // three rows of fir trees, far ones paler
  const Colour rows[] = {Hex(0x7FB99A), Hex(0x4E9A6E), Hex(0x2F7A4C)};
  Hill(c, 330, 8, 1.0, 0.012, Hex(0x6FAF86), Hex(0x3F8A5A));  // the forest floor behind the trees
  for (int row = 0; row < 3; ++row) {
    // Nearer rows stand lower and taller: the ground goes 340, 372, 404 and the height 110, 140,
    // 170 before the dice vary them.
    const double ground = 340 + row * 32, height = 110 + row * 30;
    // Rows start 23 pixels apart and use different steps, so their trunks do not line up; running
    // past the width lets trees be cut by the right edge.
    for (double x = -20 + row * 23; x < c.width() + 40; x += 46 + row * 12)
      PineTree(c, x + dice.Range(-8, 8), ground + dice.Range(-4, 4), height * dice.Range(0.85, 1.1), rows[row]);
  }
  Hill(c, 420, 10, 0.2, 0.01, Hex(0x7ACB58), Hex(0x4C9E34));
  GrassTufts(c, dice, 200, 430, c.height() + 10, Hex(0x24691A));
  FlowerField(c, dice, 30, 440, c.height() - 20, -1, -1);
}

void DrawPicnic(const Canvas& c) {
  cairo_t* cr = c.cr();
  Sky(c, 300, kSkyTop, kSkyLow);
  Cloud(c, 500, 70, 30);
  Cloud(c, 760, 130, 22);
  Sun(c, 120, 70, 38);
  Hill(c, 260, 20, 0.5, 0.008, Hex(0x98D27A), Hex(0x6DBB4E));
  RoundTree(c, 740, 300, 90, false);
  // a red and white checked blanket, seen from above at a slant
  const double top = 330, bottom = 575, left0 = 170, right0 = 690, left1 = 40, right1 = 810;
  const int columns = 10, rowsCount = 6;
  auto edge = [&](double t, double a, double b) { return a + (b - a) * t; };
  for (int r = 0; r < rowsCount; ++r)
    for (int k = 0; k < columns; ++k) {
      // The casts matter: r / rowsCount in whole numbers would be 0 for every row.
      const double t0 = static_cast<double>(r) / rowsCount, t1 = static_cast<double>(r + 1) / rowsCount;
      const double y0 = top + (bottom - top) * t0, y1 = top + (bottom - top) * t1;
      // The x of a column line at depth t, between slanted sides. Column 5 lies at 170 + 520 / 2 =
      // 430 at the back and 40 + 770 / 2 = 425 at the front; squares widen from 52 to 77 pixels.
      auto x = [&](double t, int col) {
        const double l = edge(t, left0, left1), rr = edge(t, right0, right1);
        return l + (rr - l) * col / columns;
      };
      cairo_move_to(cr, x(t0, k), y0);
      cairo_line_to(cr, x(t0, k + 1), y0);
      cairo_line_to(cr, x(t1, k + 1), y1);
      cairo_line_to(cr, x(t1, k), y1);
      cairo_close_path(cr);
      const bool red = (r + k) % 2 == 0;
      if (red)
        cairo_set_source_rgb(cr, 0.93, 0.33, 0.33);
      else
        cairo_set_source_rgb(cr, 1.0, 0.97, 0.95);
      cairo_fill(cr);
    }
  // a basket at the corner of the blanket
  c.RoundedRect(60, 300, 120, 70, 14);
  c.VerticalGradient(300, 370, Hex(0xE2A95E), Hex(0xB07430));
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.55, 0.33, 0.12, 0.6);
  cairo_set_line_width(cr, 2);
  for (double y = 312; y < 370; y += 12) {
    cairo_move_to(cr, 62, y);
    cairo_line_to(cr, 178, y);
  }
  cairo_stroke(cr);
  // The handle is a half circle from x = 74 to 166, with its ends 2 pixels below the basket's rim
  // so that it looks attached.
  cairo_arc(cr, 120, 302, 46, kPi, 2 * kPi);
  cairo_set_source_rgb(cr, 0.69, 0.45, 0.19);
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  Dice dice(9);
  GrassTufts(c, dice, 60, 300, 340, Hex(0x2F7A1E));
}

}  // namespace makedata
