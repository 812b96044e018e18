#include "tools/makedata/program_icon.h"

#include <cmath>

#include "tools/makedata/canvas.h"
#include "tools/makedata/scenery.h"

namespace makedata {

SoftImage DrawProgramIcon() {
  Canvas c(kIconSize, kIconSize);
  cairo_t* cr = c.cr();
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
  cairo_stroke_preserve(cr);
  c.Source(Hex(0xFFC83D));
  cairo_fill(cr);
  return c.Soft();
}

}  // namespace makedata
