// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/dialog_art.h"

#include <string>
#include <utility>
#include <vector>

#include "tools/makedata/canvas.h"
#include "tools/makedata/picture_texts.h"
#include "tools/makedata/screen_layout.h"

namespace makedata {

namespace {

// Draws the six dialog pictures, five help pages and the about box, and the two states of the OK
// button. Card paints the shared background; DrawHelpPage then has LayOutBody find a letter size
// at which all lines fit, and draws them with their mouse icons, mirrored for languages read from
// right to left. Positions are fixed pixels within a square of kDialogSize, so heading band, text,
// corner picture and button area have to be changed together.
const Colour kPanel = Hex(0xFFF9EC);
// The soft spot under the OK button; the button's corners are this colour
// too, so every background keeps it plain where the button goes.
const Colour kButtonWell = Hex(0xF1E8D4);
const Colour kInk = Hex(0x2E3147);
const Colour kLeftButton = Hex(0x3C8DF0), kRightButton = Hex(0xF2652F);

// kNone means a line without a mouse icon, whose text then starts further left.
enum class Click { kNone, kLeft, kRight };

struct HelpLine {
  Click click;
  unsigned text;  // 0: none
};

// One help page as data. With a negative `sticker` the page uses `emojiIcon`, which must then be
// set; a line whose text is 0 is skipped.
struct HelpPage {
  const char* file;
  unsigned heading;
  uint32_t colour;
  int sticker;             // a sticker that decorates the corner
  const char* emojiIcon;   // or an emoji instead of a sticker
  std::array<HelpLine, 2> lines;
};

// The order counts: page i becomes dialog i, and translated files are named by that position.
const std::array<HelpPage, 5> kHelpPages{{
    {"new_sticker.bmp", IDP_NEW_HEADING, 0x3FA9F5, 15, nullptr,
     {{{Click::kLeft, IDP_NEW_CLICK}, {Click::kRight, IDP_NEW_RIGHT_CLICK}}}},
    {"move_sticker.bmp", IDP_MOVE_HEADING, 0x8CC63F, 28, nullptr, {{{Click::kLeft, IDP_MOVE_HOLD}, {Click::kNone, 0}}}},
    {"flip_sticker.bmp", IDP_FLIP_HEADING, 0x9B6BE0, 58, nullptr,
     {{{Click::kLeft, IDP_FLIP_CLICK}, {Click::kRight, IDP_FLIP_RIGHT_CLICK}}}},
    {"remove_sticker.bmp", IDP_REMOVE_HEADING, 0xE8484A, -1, "1F5D1 FE0F",
     {{{Click::kLeft, IDP_REMOVE_CLICK}, {Click::kRight, IDP_REMOVE_RIGHT_CLICK}}}},
    {"page_full.bmp", IDP_FULL_HEADING, 0xF5A623, 201, nullptr,
     {{{Click::kNone, IDP_FULL_TAKE_OFF}, {Click::kNone, IDP_FULL_TURN}}}},
}};

// The help text's letters shrink from their size towards the smallest until
// the lines fit between the heading band and the OK button.
constexpr double kBodySize = 21, kSmallestBodySize = 15;
// The baselines of the first and the lowest permitted line of text.
constexpr double kFirstBaseline = 112, kLastBaseline = 282;

// A help line starts right of its mouse, or further left without one, and
// keeps clear of the card's right edge (mirrored right to left).
double TextLeft(Click click) { return click != Click::kNone ? 70 : 28; }
double TextWidth(Click click) { return kDialogSize - TextLeft(click) - 24; }

// A mouse seen from above, one button lit.
void MouseIcon(const Canvas& c, double x, double y, Click click) {
  // (x, y) is the top left of a 30 by 42 mouse. Any click but kLeft lights the right button, so
  // callers must leave out kNone.
  cairo_t* cr = c.cr();
  const double w = 30, h = 42;
  c.RoundedRect(x, y, w, h, 14);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  c.Source(kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const bool left = click == Click::kLeft;
  cairo_new_path(cr);
  if (left) {
    cairo_move_to(cr, x + w / 2, y + 1);
    cairo_line_to(cr, x + w / 2, y + 17);
    cairo_line_to(cr, x + 1, y + 17);
    cairo_line_to(cr, x + 1, y + 14);
    // Radius 13 around the same centre as the body's corner of 14 keeps the colour 1 pixel inside
    // the outline.
    cairo_arc(cr, x + 14, y + 14, 13, kPi, 1.5 * kPi);
  } else {
    cairo_move_to(cr, x + w / 2, y + 1);
    cairo_line_to(cr, x + w / 2, y + 17);
    cairo_line_to(cr, x + w - 1, y + 17);
    cairo_line_to(cr, x + w - 1, y + 14);
    // The mirror image has to run backwards: from 0 down to -pi / 2 is the quarter turn wanted,
    // while cairo_arc would go three quarters round the other way.
    cairo_arc_negative(cr, x + w - 14, y + 14, 13, 0, 1.5 * kPi);
  }
  cairo_close_path(cr);
  c.Source(left ? kLeftButton : kRightButton);
  cairo_fill(cr);
  cairo_move_to(cr, x + w / 2, y);
  cairo_line_to(cr, x + w / 2, y + 17);
  cairo_move_to(cr, x, y + 17);
  cairo_line_to(cr, x + w, y + 17);
  c.Source(kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The card every dialog shares: a coloured border, a heading band and the
// plain panel, with the soft spot for the OK button.
void Card(const Canvas& c, Lettering& lettering, Colour colour, const std::string& heading) {
  cairo_t* cr = c.cr();
  // The whole square takes the border colour; the panel, inset by 5, leaves it showing as a frame.
  c.Source(Darker(colour, 0.25));
  cairo_paint(cr);
  c.RoundedRect(5, 5, kDialogSize - 10, kDialogSize - 10, 22);
  c.Source(kPanel);
  cairo_fill(cr);
  // The clip trims band and scallops to the card's round corners. It must be undone before the
  // button's spot and later drawing, which would otherwise be clipped as well.
  cairo_save(cr);
  c.RoundedRect(5, 5, kDialogSize - 10, kDialogSize - 10, 22);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, kDialogSize, 72);
  c.VerticalGradient(0, 72, Lighter(colour, 0.2), colour);
  cairo_fill(cr);
  // Circles of radius 20 sit 40 apart, so they touch, and hang down to y = 92, clear of the first
  // text baseline at 112.
  for (int k = 0; k < 9; ++k) {  // a scalloped edge under the band
    c.Circle(20 + k * 40, 72, 20);
  }
  cairo_fill(cr);
  cairo_restore(cr);
  // The about box passes no heading and keeps a plain band for its title picture.
  if (!heading.empty())
    lettering.Centred(cr, heading, lettering.Fitting(heading, {34, true}, kDialogSize - 36, 24), kDialogSize / 2.0, 42,
                      {1, 1, 1}, 6, Darker(colour, 0.35));
  const Box ok = kOkButtonArea;
  constexpr double kMargin = 8;  // the rounding stays outside the button's box
  // With radius 16 and margin 8, a corner of the button is about 11.3 pixels from the centre of
  // the rounding, so it still lies on the well's colour.
  c.RoundedRect(ok.x - kMargin, ok.y - kMargin, ok.width + 2 * kMargin, ok.height + 2 * kMargin, 2 * kMargin);
  c.Source(kButtonWell);
  cairo_fill(cr);
}

// The help lines wrapped at the largest size that fits, with their mouse.
struct BodyLayout {
  // Line height and gap belong to this size and shrink with it; a paragraph keeps its click beside
  // its wrapped lines.
  TextStyle style;
  double lineHeight, paragraphGap;
  std::vector<std::pair<Click, std::vector<std::string>>> paragraphs;
};

// Tries 21, 20.5 and so on down to 15 and returns the first size that fits. Halves are exact in a
// double, so 15 itself is tried. Wrapping is redone each time, as smaller letters may need fewer
// lines.
BodyLayout LayOutBody(Lettering& lettering, const std::vector<std::pair<Click, std::string>>& texts) {
  for (BodyLayout layout{{kBodySize, false}, 0, 0, {}}; layout.style.size >= kSmallestBodySize;
       layout.style.size -= 0.5) {
    layout.lineHeight = 27 * layout.style.size / kBodySize;
    layout.paragraphGap = 14 * layout.style.size / kBodySize;
    layout.paragraphs.clear();
    double baseline = kFirstBaseline;
    bool fits = true;
    for (const auto& [click, text] : texts) {
      const double width = TextWidth(click);
      auto lines = lettering.Wrap(text, layout.style, width);
      // A wrapped line can still be too wide, for instance a single long word, so the widths are
      // checked as well as the height.
      for (const std::string& line : lines) fits = fits && lettering.Width(line, layout.style) <= width;
      baseline += static_cast<double>(lines.size()) * layout.lineHeight + layout.paragraphGap;
      layout.paragraphs.emplace_back(click, std::move(lines));
    }
    // The baseline has moved one line and one gap past the last text, so both are taken off. Two
    // paragraphs with six lines at size 21 give 112 + 162 + 28 - 41 = 261, which fits; a seventh
    // line gives 288, which does not.
    if (fits && baseline - layout.lineHeight - layout.paragraphGap <= kLastBaseline) return layout;
  }
  // Nothing fitted, so the error quotes all the texts of the page, to show which translation needs
  // shortening.
  std::string all;
  for (const auto& text : texts) all += (all.empty() ? "\"" : " \"") + text.second + "\"";
  throw LetteringError(all + " do not fit between the heading and the OK button even in letters of " +
                       std::to_string(static_cast<int>(kSmallestBodySize)) + " pixels");
}

Bitmap DrawHelpPage(Lettering& lettering, const std::string& language, EmojiFont& emoji, const HelpPage& page,
                    const std::vector<DieCutSticker>& stickers) {
  Canvas c(kDialogSize, kDialogSize);
  cairo_t* cr = c.cr();
  const Colour colour = Hex(page.colour);
  Card(c, lettering, colour, PictureText(language, page.heading));
  std::vector<std::pair<Click, std::string>> texts;
  for (const HelpLine& line : page.lines)
    if (line.text) texts.emplace_back(line.click, PictureText(language, line.text));
  const BodyLayout layout = LayOutBody(lettering, texts);
  // Right to left, the page is mirrored: mouse and text from the right edge.
  const bool mirrored = lettering.RightToLeft();
  // Mirrors a box by its left edge: x = 26 with width 30 starts at kDialogSize - 56.
  auto mirror = [&](double x, double width) { return mirrored ? kDialogSize - x - width : x; };
  double y = kFirstBaseline;
  for (const auto& [click, wrapped] : layout.paragraphs) {
    const double left = TextLeft(click);
    // The mouse moves down half the height of the extra lines: with three lines of 27 pixels it
    // sits 27 lower, beside the middle one.
    if (click != Click::kNone)
      MouseIcon(c, mirror(26, 30), y - 20 + static_cast<double>(wrapped.size() - 1) * layout.lineHeight / 2, click);
    for (const auto& text : wrapped) {
      cairo_new_path(cr);
      // Mirrored lines share a right edge, so each start is worked out from that line's own width.
      const double x = mirrored ? kDialogSize - left - lettering.Width(text, layout.style) : left;
      lettering.AddPath(cr, text, layout.style, x, y);
      c.Source(kInk);
      cairo_fill(cr);
      y += layout.lineHeight;
    }
    y += layout.paragraphGap;
  }
  // a friendly picture in the lower corner, clear of the button
  const double cornerX = mirrored ? kDialogSize - 306 : 306;
  // PaintImage centres on its point, which is why cornerX is mirrored without a width. The sticker
  // number indexes `stickers` directly.
  if (page.sticker >= 0)
    c.PaintImage(FitLongest(stickers[page.sticker].soft, 62), cornerX, 312);
  else
    c.PaintImage(FitLongest(emoji.Picture(ParseCodePoints(page.emojiIcon)), 52), cornerX, 312);
  return c.Opaque();
}

Bitmap DrawAbout(Lettering& lettering, const std::string& language, const Bitmap& title) {
  Canvas c(kDialogSize, kDialogSize);
  cairo_t* cr = c.cr();
  Card(c, lettering, Hex(0x2DB37A), "");
  // the title picture, small
  const double scale = 168.0 / title.height();
  // The scale makes the title 168 pixels high whatever its size, from y = 12 to 180, above the
  // version line at 198. It is undone before any text is drawn.
  cairo_save(cr);
  cairo_translate(cr, kDialogSize / 2.0 - title.width() * scale / 2, 12);
  cairo_scale(cr, scale, scale);
  c.PaintBitmap(title, 0, 0);
  cairo_restore(cr);
  const std::string version = WithValue(PictureText(language, IDP_VERSION), "5.0");
  lettering.Centred(cr, version, lettering.Fitting(version, {20, true}, kDialogSize - 40, 14), kDialogSize / 2.0, 198,
                    kInk);
  // The letters' credit names the typefaces this language's words are drawn in.
  std::vector<std::string> words;
  // Walks the ids by number, so everything from IDP_NEW_HEADING to IDP_TITLE has to be a picture
  // text; a text added outside that range would not count towards the credited typefaces.
  for (unsigned id = IDP_NEW_HEADING; id <= IDP_TITLE; ++id) words.push_back(PictureText(language, id));
  std::string typefaces;
  for (const std::string& family : lettering.FamiliesOf(words)) typefaces += (typefaces.empty() ? "" : ", ") + family;
  const std::string credits[] = {WithValue(PictureText(language, IDP_CREDIT_PICTURES), "Noto Color Emoji"),
                                 WithValue(PictureText(language, IDP_CREDIT_LETTERS), typefaces),
                                 PictureText(language, IDP_CREDIT_SONG)};
  double y = 226;
  // Each credit is fitted on its own, so a long one can be smaller than its neighbours; the
  // baselines are 226, 246 and 266.
  for (const std::string& line : credits) {
    lettering.Centred(cr, line, lettering.Fitting(line, {15, false}, kDialogSize - 30, 11), kDialogSize / 2.0, y,
                      Hex(0x4A4D63));
    y += 20;
  }
  return c.Opaque();
}

}  // namespace

std::array<DialogPicture, 6> DrawDialogs(Lettering& lettering, const std::string& language, EmojiFont& emoji,
                                         const std::vector<DieCutSticker>& stickers, const Bitmap& title) {
  std::array<DialogPicture, 6> out;
  for (size_t i = 0; i < kHelpPages.size(); ++i)
    out[i] = {kHelpPages[i].file, DrawPictureOf(kHelpPages[i].file, language, [&] {
                return DrawHelpPage(lettering, language, emoji, kHelpPages[i], stickers);
              })};
  // The about box takes the slot after the five help pages.
  out[5] = {"about.bmp", DrawPictureOf("about.bmp", language, [&] { return DrawAbout(lettering, language, title); })};
  return out;
}

// Both states have the same size and the same plain corners, so one can replace the other in
// place. Pressed, the face is darker, sits 2 pixels lower and loses its shadow and gloss.
Bitmap DrawOkButton(Lettering& lettering, bool pressed) {
  const int w = kOkButtonWidth, h = kOkButtonHeight;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  c.Source(kButtonWell);
  cairo_paint(cr);
  const Colour top = pressed ? Hex(0x3C9A36) : Hex(0x9BE86F), bottom = pressed ? Hex(0x2C7A28) : Hex(0x3FAE3A);
  const double lift = pressed ? 2 : 0;
  if (!pressed) {
    // The shadow has the face's shape 3 pixels lower, so only a thin rim shows below it.
    c.RoundedRect(2, 4, w - 4, h - 5, (h - 5) / 2.0);
    cairo_set_source_rgba(cr, 0.1, 0.3, 0.1, 0.3);
    cairo_fill(cr);
  }
  c.RoundedRect(2, 1 + lift, w - 4, h - 5, (h - 5) / 2.0);
  c.VerticalGradient(1, h - 4, top, bottom);
  cairo_fill_preserve(cr);
  c.Source(Hex(0x236B22));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  if (!pressed) {
    c.RoundedRect(14, 5, w - 28, 14, 7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
  }
  // The text is centred on the face, not the bitmap, and moves down with it when pressed.
  lettering.Centred(cr, "OK", {28, true}, w / 2.0, (h - 5) / 2.0 + 1 + lift, {1, 1, 1}, 5, Hex(0x1E5A1E));
  return c.Opaque();
}

}  // namespace makedata
