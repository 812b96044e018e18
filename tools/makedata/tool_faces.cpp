// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/tool_faces.h"

#include <cmath>
#include <string>

#include "tools/makedata/canvas.h"
#include "tools/makedata/sticker_list.h"

namespace makedata {

namespace {

// Draws the faces of the tool, quit, tab and start buttons. Each face is a canvas two cells high:
// the normal state on top and the pressed one (for tabs, the current one) below. Both cells start
// from the background under the button, so it shows around the rounded shape. Tool, quit and start
// faces share ButtonBase for the body; TextButton adds a label with an icon or triangle, while
// ToolIcon picks a drawing for the tool. Positions inside a cell count from y0, the cell's top.
const Colour kInk = Hex(0x2E3147);
// A side view that plainly faces one way.
constexpr char kFlipSticker[] = "1F986";

struct ButtonColours {
  Colour top, bottom, border;
};

const ButtonColours kToolColours{Hex(0xFFF6D2), Hex(0xF6CF5E), Hex(0xB98418)};
const ButtonColours kQuitColours{Hex(0xFFB3A6), Hex(0xE8584A), Hex(0xA8322A)};
const ButtonColours kStartColours{Hex(0xB8F08A), Hex(0x4CB844), Hex(0x2D7D2A)};

// A raised rounded button in the box, or sunken when pressed.
void ButtonBase(const Canvas& c, double x, double y, double w, double h, double radius, const ButtonColours& k,
                bool pressed) {
  cairo_t* cr = c.cr();
  // a soft shadow under a raised button
  if (!pressed) {
    c.RoundedRect(x + 1, y + 3, w - 2, h - 3, radius);
    cairo_set_source_rgba(cr, 0, 0.15, 0.1, 0.25);
    cairo_fill(cr);
  }
  // Added to y, which grows downwards, so a pressed button sinks by 2. With height h - 3 it ends
  // at y + h - 1, still within the given box.
  const double lift = pressed ? 2 : 0;
  c.RoundedRect(x, y + lift, w, h - 3, radius);
  // Pressing swaps the two colours, dark at the top, so the button looks hollow instead of raised.
  if (pressed)
    c.VerticalGradient(y, y + h, Darker(k.bottom, 0.12), Darker(k.top, 0.08));
  else
    c.VerticalGradient(y, y + h, k.top, k.bottom);
  cairo_fill_preserve(cr);
  c.Source(k.border);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  if (!pressed) {  // a glossy highlight on the upper half
    c.RoundedRect(x + 5, y + 4, w - 10, (h - 3) * 0.38, radius * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
  }
}

void Arrow(const Canvas& c, double cx, double cy, double size, bool right) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The arrow is described once, pointing right around the origin; a negative x scale mirrors it
  // for the left.
  if (!right) cairo_scale(cr, -1, 1);
  const double s = size / 2;
  cairo_move_to(cr, -s, -s * 0.32);
  cairo_line_to(cr, s * 0.05, -s * 0.32);
  cairo_line_to(cr, s * 0.05, -s * 0.85);
  cairo_line_to(cr, s, 0);
  cairo_line_to(cr, s * 0.05, s * 0.85);
  cairo_line_to(cr, s * 0.05, s * 0.32);
  cairo_line_to(cr, -s, s * 0.32);
  cairo_close_path(cr);
  // Cairo keeps the path across a restore, already placed and mirrored. Restoring now lets the
  // gradient below use canvas coordinates.
  cairo_restore(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 5);
  // The fill covers the inner half of this 5 wide line, leaving a white rim of 2.5 outside the
  // shape.
  cairo_stroke_preserve(cr);
  c.VerticalGradient(cy - s, cy + s, Hex(0x6FD86A), Hex(0x23963A));
  cairo_fill_preserve(cr);
  c.Source(Hex(0x1C6B2A));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The same sticker facing left and facing right, a curved double arrow over
// them: "turn it round" for a child who can't read.
void FlipIcon(const Canvas& c, EmojiFont& emoji, double cx, double cy, double size) {
  cairo_t* cr = c.cr();
  const double s = size / 2;
  // The cast drops the fraction: size 40 gives 24.8, so the sticker is fitted to 24.
  const SoftImage sticker = FitLongest(emoji.Picture(ParseCodePoints(kFlipSticker)), static_cast<int>(size * 0.62));
  const double stickerY = cy + s * 0.36;
  c.PaintImage(sticker, cx - s * 0.55, stickerY);
  cairo_save(cr);
  // Moving the origin to the sticker's centre first makes the flip turn it in place; a flip about
  // the canvas origin would throw it off to the left.
  cairo_translate(cr, cx + s * 0.55, stickerY);
  cairo_scale(cr, -1, 1);
  c.PaintImage(sticker, 0, 0);
  cairo_restore(cr);
  // the curved double arrow
  const double arrowY = cy - s * 0.02, radius = s * 0.7;
  // Cairo's angles run clockwise on screen, so 1.2 pi to 1.8 pi is the arc over the top. For size
  // 40 the radius is 14, and the ends lie about 11.3 to either side of cx and 8.6 above cy.
  cairo_arc(cr, cx, arrowY, radius, kPi * 1.2, kPi * 1.8);
  c.Source(Hex(0xE2483A));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // One arrowhead for each end of the arc. Multiplying the x offsets by dir mirrors the same
  // triangle, -1 for the left end and 1 for the right. The arc's red is still the source.
  for (double dir : {-1.0, 1.0}) {
    const double a = dir < 0 ? kPi * 1.2 : kPi * 1.8;
    const double tx = cx + std::cos(a) * radius, ty = arrowY + std::sin(a) * radius;
    cairo_move_to(cr, tx + dir * 1, ty + 4);
    cairo_line_to(cr, tx - dir * 6, ty - 1);
    cairo_line_to(cr, tx + dir * 4, ty - 5);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void EmojiIcon(const Canvas& c, EmojiFont& emoji, const char* codePoints, double cx, double cy, double size) {
  c.PaintImage(FitLongest(emoji.Picture(ParseCodePoints(codePoints)), static_cast<int>(size)), cx, cy);
}

void ToolIcon(const Canvas& c, Tool tool, EmojiFont& emoji, double cx, double cy, double size) {
  switch (tool) {
    case kClear: EmojiIcon(c, emoji, "1F9F9", cx, cy, size); break;
    case kPrint: EmojiIcon(c, emoji, "1F5A8 FE0F", cx, cy, size); break;
    case kRemove: EmojiIcon(c, emoji, "1F5D1 FE0F", cx, cy, size); break;
    case kInfo: EmojiIcon(c, emoji, "2139 FE0F", cx, cy, size * 0.9); break;
    case kFlip: FlipIcon(c, emoji, cx, cy, size); break;
    case kPagePrev: Arrow(c, cx, cy, size, false); break;
    case kPageNext: Arrow(c, cx, cy, size, true); break;
    // Quit gets no icon here because DrawQuitFace builds its face through TextButton; through
    // DrawToolFace it would come out as a bare button.
    case kQuit:
    case kToolCount: break;
  }
}

Bitmap TextButton(Lettering& lettering, const Bitmap& under, int w, int h, const ButtonColours& colours,
                  const std::string& label, const SoftImage* icon, bool playTriangle) {
  Canvas c(w, 2 * h);
  cairo_t* cr = c.cr();
  for (int cell = 0; cell < 2; ++cell) {
    const bool pressed = cell == 1;
    const double y0 = cell * h, lift = pressed ? 2 : 0;
    c.PaintBitmap(under, 0, y0);
    ButtonBase(c, 2, y0 + 2, w - 4, h - 3, (h - 6) / 2.0, colours, pressed);
    // Icon and gap take room only when there is something to show. For h = 50 they use 30 + 6,
    // which leaves w - 52 for the label; without them it has w - 16.
    const double iconSize = (icon || playTriangle) ? h * 0.6 : 0, gap = iconSize > 0 ? 6 : 0;
    const TextStyle style = lettering.Fitting(label, {h * 0.52, true}, w - 16 - iconSize - gap, h * 0.32);
    const double textWidth = lettering.Width(label, style);
    // Centres icon, gap and label as one block. With w = 200, an icon of 30, a gap of 6 and text
    // 84 wide, the block is 120 wide and starts at 40; the icon's centre is then at 55 and the
    // label's at 118.
    const double left = w / 2.0 - (iconSize + gap + textWidth) / 2;
    // Includes lift, so the contents sink together with the body that ButtonBase draws.
    const double cy = y0 + (h - 3) / 2.0 + 1 + lift;
    if (icon) c.PaintImage(FitLongest(*icon, static_cast<int>(iconSize)), left + iconSize / 2, cy);
    if (playTriangle) {
      const double tx = left + iconSize * 0.2;
      cairo_move_to(cr, tx, cy - iconSize * 0.42);
      cairo_line_to(cr, tx + iconSize * 0.75, cy);
      cairo_line_to(cr, tx, cy + iconSize * 0.42);
      cairo_close_path(cr);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 5);
      cairo_stroke_preserve(cr);
      c.Source(Hex(0xF0A020));
      cairo_fill(cr);
    }
    lettering.Centred(cr, label, style, left + iconSize + gap + textWidth / 2, cy, {1, 1, 1}, 5, kInk);
  }
  return c.Opaque();
}

}  // namespace

Bitmap DrawQuitFace(EmojiFont& emoji, Lettering& lettering, const std::string& label, const Bitmap& under) {
  const SoftImage wave = emoji.Picture(ParseCodePoints("1F44B"));
  // The face takes its size from the button table, so `under` should be the background of that
  // same area.
  return TextButton(lettering, under, kToolButtons[kQuit].area.width, kToolButtons[kQuit].area.height, kQuitColours,
                    label, &wave, false);
}

Bitmap DrawToolFace(Tool tool, EmojiFont& emoji, const Bitmap& under) {
  const int w = kToolButtons[tool].area.width, h = kToolButtons[tool].area.height;
  Canvas c(w, 2 * h);
  for (int cell = 0; cell < 2; ++cell) {
    const bool pressed = cell == 1;
    const double y0 = cell * h;
    c.PaintBitmap(under, 0, y0);
    ButtonBase(c, 3, y0 + 3, w - 6, h - 4, 13, kToolColours, pressed);
    const double size = pressed ? 36 : 40;
    // The pressed icon is smaller, 36 against 40, and moves down by the same 2 as the body.
    ToolIcon(c, tool, emoji, w / 2.0 + (pressed ? 0.5 : 0), y0 + (h - 4) / 2.0 + 1.5 + (pressed ? 2 : 0), size);
  }
  return c.Opaque();
}

Bitmap DrawTabFace(int sheet, const SoftImage& icon, Lettering& lettering, const Bitmap& under) {
  Canvas c(kTabWidth, 2 * kTabHeight);
  cairo_t* cr = c.cr();
  const Colour colour = Hex(kSheetThemes[sheet].colour);
  for (int cell = 0; cell < 2; ++cell) {
    const bool current = cell == 1;
    const double y0 = cell * kTabHeight;
    c.PaintBitmap(under, 0, y0);
    if (current) {  // a glow around the chosen tab
      // The glow starts 1 in from the edge and the tab 4 in. The tab's white outline, 3.5 wide,
      // reaches out to 2.25, so a band of 1.25 stays visible around it.
      c.RoundedRect(1, y0 + 1, kTabWidth - 2, kTabHeight - 2, 14);
      cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.9);
      cairo_fill(cr);
    }
    const Colour fill = current ? colour : Lighter(colour, 0.55);
    c.RoundedRect(4, y0 + 4, kTabWidth - 8, kTabHeight - 8, 12);
    c.VerticalGradient(y0 + 4, y0 + kTabHeight - 4, Lighter(fill, 0.3), fill);
    cairo_fill_preserve(cr);
    if (current) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 3.5);
    } else {
      c.Source(Darker(colour, 0.2));
      cairo_set_line_width(cr, 2);
    }
    cairo_stroke(cr);
    // Only the size changes between the cells; the centre stays, so the icon does not jump when
    // its tab becomes current.
    c.PaintImage(FitLongest(icon, current ? 38 : 32), kTabWidth / 2.0, y0 + 25);
    // Sheets count from 0 in the code and from 1 on the tab.
    lettering.Centred(cr, std::to_string(sheet + 1), {current ? 17.0 : 15.0, true}, kTabWidth / 2.0,
                      y0 + kTabHeight - 14, {1, 1, 1}, 4, Darker(colour, current ? 0.45 : 0.3));
  }
  return c.Opaque();
}

Bitmap DrawStartFace(Lettering& lettering, const std::string& label, const Bitmap& under) {
  // With no icon, the flag makes TextButton reserve the same space for its play triangle.
  return TextButton(lettering, under, kStartButtonArea.width, kStartButtonArea.height, kStartColours, label,
                    nullptr, true);
}

}  // namespace makedata
