// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/title_art.h"

#include <cmath>

#include "tools/makedata/canvas.h"
#include "tools/makedata/scenery.h"
#include "tools/makedata/screen_layout.h"

namespace makedata {

namespace {

// Paints the title screen in three steps that feed each other: a small dotted tile, a full screen
// covered with it, and the title picture, which starts from its own crop of that screen. The
// picture is built from back to front: card, decorations, leaf, lettering, star and the pale place
// for the Start button. Later layers hide earlier ones, so the order of the calls is part of the
// design.
const Colour kTileBase = Hex(0xCFEFE2);
const Colour kTileDot = Hex(0xB4E3CF);

// Where the decorating stickers sit (sticker number, x, y, scale, turn).
struct Decoration {
  // An index into the full sticker vector, from 0.
  int sticker;
  double x, y, scale, angle;
};
constexpr Decoration kDecorations[] = {
    {0, 72, 78, 0.78, -0.22},    {115, 392, 80, 0.55, 0.18},  {57, 70, 404, 0.62, 0.16},
    {98, 394, 400, 0.8, -0.12},  {203, 232, 52, 0.62, 0.05},  {145, 46, 238, 0.62, -0.1},
    {29, 418, 240, 0.72, 0.12},
};

}  // namespace

Bitmap DrawTitleTile() {
  Canvas c(kTitleTile, kTitleTile);
  c.Source(kTileBase);
  cairo_paint(c.cr());
  // Dots of radius 1.6 at 2 and 6 stay inside the 8 pixel tile (0.4 to 7.6), so no dot is cut at a
  // seam and the diagonal pattern repeats evenly.
  c.Circle(2, 2, 1.6);
  c.Circle(6, 6, 1.6);
  c.Source(kTileDot);
  cairo_fill(c.cr());
  return c.Opaque();
}

Bitmap TiledTitleScreen(const Bitmap& tile) {
  Bitmap screen(kScreenWidth, kScreenHeight, {0, 0, 0});
  // Steps by the tile's own size, so the tile must not be empty, or the loops would not end. At 8
  // x 8 this makes 96 rows of 128 tiles.
  for (int y = 0; y < kScreenHeight; y += tile.height())
    for (int x = 0; x < kScreenWidth; x += tile.width()) screen.Paste(tile, x, y);
  return screen;
}

Bitmap DrawTitlePicture(Lettering& lettering, const std::string& subtitle, const std::vector<DieCutSticker>& stickers,
                        const Bitmap& tiledScreen) {
  const Box area = kTitlePictureArea;
  const int w = area.width, h = area.height;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // the picture is a rounded card on the tiled screen
  c.PaintBitmap(tiledScreen.Crop(area.x, area.y, w, h), 0, 0);
  c.RoundedRect(4, 6, w - 8, h - 8, 28);
  cairo_set_source_rgba(cr, 0.1, 0.35, 0.28, 0.25);
  cairo_fill(cr);
  c.RoundedRect(2, 2, w - 6, h - 8, 28);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2.0, h / 2.0 - 30, 20, w / 2.0, h / 2.0, 340);
  cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.98, 0.84);
  cairo_pattern_add_color_stop_rgb(glow, 1, 0.55, 0.85, 0.98);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  // The context holds its own reference to the source, so this gives up only ours.
  cairo_pattern_destroy(glow);
  for (int i = 0; i < 16; ++i) {  // sunburst
    const double a0 = i * kPi / 8, a1 = a0 + kPi / 16;
    cairo_move_to(cr, w / 2.0, h / 2.0 - 30);
    cairo_arc(cr, w / 2.0, h / 2.0 - 30, 420, a0, a1);
    cairo_close_path(cr);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
  cairo_fill(cr);
  // The index is not checked: the vector must reach at least sticker 203.
  for (const Decoration& d : kDecorations)
    c.PaintImage(stickers[d.sticker].soft, d.x, d.y, d.scale, d.angle);
  GumLeaf(c, 232, 196, 330, -0.33, Hex(0x8CCB9E), Hex(0x3F8466), 6);
  // Ends the clip to the card before the border is drawn; under the clip, the outer half of that 5
  // wide line would be lost.
  cairo_restore(cr);
  c.RoundedRect(2, 2, w - 6, h - 8, 28);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);

  // the name: "Gumleaf" over the leaf, the 5 in a star below it
  lettering.Centred(cr, "Gumleaf", {92, true}, w / 2.0 + 3, 205 + 4, Hex(0x2E3147), 16, Hex(0x2E3147));
  lettering.Centred(cr, "Gumleaf", {92, true}, w / 2.0, 205, Hex(0xF2652F), 14, {1, 1, 1});
  Star(c, w / 2.0, 292, 64, 28, 5, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 8);
  // Half of the 8 wide line lies inside the star and is covered by the fill, which leaves a white
  // rim of 4.
  cairo_stroke_preserve(cr);
  c.VerticalGradient(230, 350, Hex(0xFFE45C), Hex(0xF5A623));
  cairo_fill_preserve(cr);
  c.Source(Hex(0xC77800));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  lettering.Centred(cr, "5", {64, true}, w / 2.0, 298, Hex(0x2F6BD8), 8, {1, 1, 1});
  lettering.Centred(cr, subtitle, lettering.Fitting(subtitle, {26, true}, w - 48, 18), w / 2.0, 362, Hex(0x1F6B55), 6,
                    {1, 1, 1});

  // a calm, soft spot where the Start button goes
  const double bx = kStartButtonArea.x - area.x, by = kStartButtonArea.y - area.y;
  c.RoundedRect(bx - 6, by - 4, kStartButtonArea.width + 12, kStartButtonArea.height + 10, 30);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  return c.Opaque();
}

}  // namespace makedata
