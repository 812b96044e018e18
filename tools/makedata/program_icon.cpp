// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/program_icon.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "tools/makedata/canvas.h"
#include "tools/makedata/scenery.h"

namespace makedata {

namespace {

// Draws the icon as cairo paths on a fixed grid, which a scale on the canvas's own context fits to
// the size wanted. The soft picture and the PNG files both go through DrawIcon, each on a fresh
// canvas, so a size is drawn from outlines and not resized from another.
void DrawIcon(const Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_scale(cr, c.width() / double{kIconSize}, c.height() / double{kIconSize});
  c.RoundedRect(1, 1, kIconSize - 2, kIconSize - 2, 10);
  c.VerticalGradient(0, kIconSize, Hex(0x9ED9C6), Hex(0x3F9A82));
  cairo_fill_preserve(cr);
  c.Source(Hex(0x2F7D6A));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  GumLeaf(c, 22, 22, 40, -0.7, Hex(0x9EE0AE), Hex(0x3F8466), 3);
  Star(c, 33, 33, 12, 5.2, 5, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 3);
  // Stroked before the fill, which then covers the inner half of the line and leaves a white rim
  // 1.5 units wide.
  cairo_stroke_preserve(cr);
  c.Source(Hex(0xFFC83D));
  cairo_fill(cr);
}

}  // namespace

SoftImage DrawProgramIcon(int size) {
  Canvas c(size, size);
  DrawIcon(c);
  return c.Soft();
}

void WriteThemeIcons(const std::string& dir) {
  for (int size : kThemeIconSizes) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(dir) / (side + "x" + side);
    // Made first, as cairo doesn't create folders.
    std::filesystem::create_directories(folder);
    Canvas c(size, size);
    DrawIcon(c);
    const std::string path = (folder / "gumleaf5.png").string();
    if (cairo_surface_write_to_png(cairo_get_target(c.cr()), path.c_str()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace makedata
