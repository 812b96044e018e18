// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/sticker_faces.h"

#include <cmath>

#include "tools/makedata/canvas.h"
#include "tools/makedata/screen_layout.h"

namespace makedata {

namespace {

// Draws one sticker's button as a strip of four states on a single canvas. Each cell gets the
// frame's background, then the tile, then the sticker at a size to suit the state, and the chosen
// cell a tick badge on top. The order matters, since each layer covers the one before. The helpers
// add the cell's offset ox to every x.
constexpr int kCell = kStickerButton;
const Colour kGold = Hex(0xFFB800);

void Tile(const Canvas& c, double ox, FaceCell cell, Colour sheet) {
  cairo_t* cr = c.cr();
  const Colour pastel = Lighter(sheet, 0.62), light = Lighter(sheet, 0.85), deep = Lighter(sheet, 0.25);
  const Colour border = Darker(sheet, 0.25);
  const Colour fill = cell == kFaceOver ? light : cell == kFacePressed ? deep : pastel;
  c.RoundedRect(ox + 2, 2, kCell - 4, kCell - 4, 11);
  if (cell == kFacePressed)  // sunken: darker at the top
    c.VerticalGradient(2, kCell - 2, Darker(fill, 0.15), Lighter(fill, 0.1));
  else
    c.VerticalGradient(2, kCell - 2, Lighter(fill, 0.35), Darker(fill, 0.06));
  // Keeps the path, so that the outline below follows the very edge just filled.
  cairo_fill_preserve(cr);
  switch (cell) {
    case kFaceOver: cairo_set_source_rgb(cr, 1, 1, 1); cairo_set_line_width(cr, 4); break;
    case kFaceChosen: c.Source(kGold); cairo_set_line_width(cr, 4.5); break;
    default: c.Source(border); cairo_set_line_width(cr, 3); break;
  }
  cairo_stroke(cr);
  if (cell == kFaceOver) {
    // The white outline is 4 wide and centred 2 in, so it covers 0 to 4 from the cell's edge; this
    // line of width 1 at 4.5 covers 4 to 5 and gives the white an inner rim.
    c.RoundedRect(ox + 4.5, 4.5, kCell - 9, kCell - 9, 9);
    c.Source(border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  } else if (cell == kFacePressed) {
    c.RoundedRect(ox + 3.5, 3.5, kCell - 7, kCell - 7, 10);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void ChosenBadge(const Canvas& c, double ox) {
  cairo_t* cr = c.cr();
  // Radius 9.5 under the green 8 leaves a white ring of 1.5. The badge ends at 47 + 9.5 = 56.5,
  // inside the 60 pixel cell.
  c.Circle(ox + 47, 47, 9.5);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  c.Circle(ox + 47, 47, 8);
  cairo_set_source_rgb(cr, 0.15, 0.68, 0.25);
  cairo_fill(cr);
  cairo_move_to(cr, ox + 43, 47);
  cairo_line_to(cr, ox + 46, 50.5);
  cairo_line_to(cr, ox + 51.5, 43.5);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

Bitmap DrawStickerFace(const SoftImage& sticker, Colour sheetColour, const Bitmap& under) {
  Canvas c(kFaceCells * kCell, kCell);
  // Each size is fitted from the full sticker, not from another fitted copy. The chosen cell
  // shares the normal size.
  const SoftImage normal = FitLongest(sticker, 46), over = FitLongest(sticker, 50), pressed = FitLongest(sticker, 42);
  for (int i = 0; i < kFaceCells; ++i) {
    const auto cell = static_cast<FaceCell>(i);
    const double ox = i * kCell;
    // The tile's rounded corners leave this background in view.
    c.PaintBitmap(under, ox, 0);
    Tile(c, ox, cell, sheetColour);
    switch (cell) {
      case kFaceOver: c.PaintImage(over, ox + 30, 29); break;
      case kFacePressed: c.PaintImage(pressed, ox + 31.5, 31.5); break;
      default: c.PaintImage(normal, ox + 30, 30); break;
    }
    if (cell == kFaceChosen) ChosenBadge(c, ox);
  }
  return c.Opaque();
}

}  // namespace makedata
