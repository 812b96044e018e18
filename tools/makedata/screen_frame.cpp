// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/screen_frame.h"

#include <cmath>
#include <string>

#include "tools/makedata/picture_texts.h"
#include "tools/makedata/scenery.h"
#include "tools/makedata/sticker_list.h"

namespace makedata {

namespace {

// Draws the whole sticker screen frame once, then cuts the bars and side strips out of that one
// picture, so their gradient and leaves meet without a seam. The corner pieces are drawn
// separately but share the trim colour. Page labels are painted over a crop of the finished frame,
// so DrawFrame has to run before DrawPageLabels can get its backdrop.
const Colour kFrameTop = Hex(0x9ED9C6);
const Colour kFrameBottom = Hex(0x5FB39C);
const Colour kTrim = Hex(0x2F7D6A);  // the band around the page; the corner pieces share it
constexpr int kTrimWidth = 6;

void DrawScreen(const Canvas& c) {
  cairo_t* cr = c.cr();
  c.VerticalGradient(0, kScreenHeight, kFrameTop, kFrameBottom);
  cairo_paint(cr);
  // faint gum leaves scattered over the frame
  Dice dice(5);
  // The fixed seed scatters the same leaves on every run. Each leaf uses four draws in a set
  // order, so an extra draw would move all the leaves after it. The group fades blade and midrib
  // together as one shape.
  for (int i = 0; i < 160; ++i) {
    const double x = dice.Range(0, kScreenWidth), y = dice.Range(0, kScreenHeight);
    const double len = dice.Range(22, 40), angle = dice.Range(-kPi, kPi);
    cairo_push_group(cr);
    GumLeaf(c, x, y, len, angle, {1, 1, 1}, Hex(0xE6F7EF));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.22);
  }
  // the trim around the page, with a light edge
  const Box p = kPageArea;
  // This light shape reaches 2 pixels further out than the trim painted over it, and that rim is
  // all that stays visible.
  c.RoundedRect(p.x - kTrimWidth - 2, p.y - kTrimWidth - 2, p.width + 2 * (kTrimWidth + 2),
                p.height + 2 * (kTrimWidth + 2), 12);
  cairo_set_source_rgb(cr, 0.93, 0.98, 0.95);
  cairo_fill(cr);
  c.RoundedRect(p.x - kTrimWidth, p.y - kTrimWidth, p.width + 2 * kTrimWidth, p.height + 2 * kTrimWidth, 10);
  c.Source(kTrim);
  cairo_fill(cr);
}

Bitmap DrawCorners() {
  Canvas c(4 * kCornerCell, kCornerCell);
  cairo_t* cr = c.cr();
  // hard pixels: every covered one exactly the trim colour
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // each cell: the trim colour outside a quarter circle centred on the page side
  const double centres[4][2] = {{kCornerCell, kCornerCell}, {0, kCornerCell}, {kCornerCell, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    const double ox = i * kCornerCell;
    cairo_save(cr);
    // The clip keeps the full circle added below from spilling into neighbouring cells. Clipping
    // also uses up the path, which is why the same rectangle is added again.
    cairo_rectangle(cr, ox, 0, kCornerCell, kCornerCell);
    cairo_clip(cr);
    cairo_rectangle(cr, ox, 0, kCornerCell, kCornerCell);
    c.Circle(ox + centres[i][0], centres[i][1], kCornerCell);
    // Where the circle overlaps the cell the even-odd rule counts two and leaves a hole, so only
    // the corner outside the arc is filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    c.Source(kTrim);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return c.Keyed();
}

}  // namespace

FramePictures DrawFrame() {
  Canvas c(kScreenWidth, kScreenHeight);
  DrawScreen(c);
  FramePictures out;
  out.screen = c.Opaque();
  out.bars = Bitmap(kScreenWidth, 2 * kBarHeight, {0, 0, 0});
  out.bars.Paste(out.screen.Crop(0, 0, kScreenWidth, kBarHeight), 0, 0);
  out.bars.Paste(out.screen.Crop(0, kScreenHeight - kBarHeight, kScreenWidth, kBarHeight), 0, kBarHeight);
  // The sides cover just the rows between the bars: 768 less two bars of 90 leaves 588.
  const int sideHeight = kScreenHeight - 2 * kBarHeight;
  out.sides = Bitmap(2 * kSideWidth, sideHeight, {0, 0, 0});
  out.sides.Paste(out.screen.Crop(0, kBarHeight, kSideWidth, sideHeight), 0, 0);
  out.sides.Paste(out.screen.Crop(kScreenWidth - kSideWidth, kBarHeight, kSideWidth, sideHeight), kSideWidth, 0);
  out.corners = DrawCorners();
  return out;
}

Bitmap DrawPageLabels(Lettering& lettering, const std::string& label, const Bitmap& frame) {
  const Box a = kLabelArea;
  Canvas c(a.width, a.height * kLabelCells);
  cairo_t* cr = c.cr();
  const Bitmap under = Backdrop(frame, a);
  // Every cell gets the backdrop, but pages start at 1, so cell 0 stays bare and page p lands in
  // cell p.
  for (int cell = 0; cell < kLabelCells; ++cell) c.PaintBitmap(under, 0, cell * a.height);
  for (int page = 1; page <= kPages; ++page) {
    const double y = page * a.height;
    const Colour colour = Hex(kSheetThemes[page - 1].colour);
    // The 3 pixel margin leaves room for the outer half of the 3 pixel outline, so no label
    // touches the next cell.
    c.RoundedRect(3, y + 3, a.width - 6, a.height - 6, (a.height - 6) / 2.0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    c.Source(Darker(colour, 0.1));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const std::string text = WithValue(label, std::to_string(page));
    lettering.Centred(cr, text, lettering.Fitting(text, {25, true}, a.width - 28, 16), a.width / 2.0,
                      y + a.height / 2.0, Hex(0x33334A));
  }
  return c.Opaque();
}

// The area is in the bitmap's own pixels, so a screen position needs a picture of the whole
// screen.
Bitmap Backdrop(const Bitmap& under, Box area) { return under.Crop(area.x, area.y, area.width, area.height); }

}  // namespace makedata
