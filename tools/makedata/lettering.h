// SPDX-License-Identifier: GPL-3.0-or-later
// Text in Andika, a typeface made for beginning readers, with DejaVu Sans for
// the letters Andika lacks and the language's own typeface for Chinese or
// Japanese: shaped with HarfBuzz, set right to left where the language is
// written so (FriBidi), broken into lines where the script allows (Pango's
// line-break rules, so that Chinese and Japanese break between characters),
// and drawn from the glyph outlines (FreeType) as cairo paths, unhinted, so
// the result depends on the font files alone.
#pragma once

#include <cairo.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/makedata/pixels.h"

namespace makedata {

struct TextStyle {
  double size{20};  // pixels per em
  bool bold{false};
};

// A text that can't be drawn as asked: a letter no typeface has, or a text
// too long for its place even in the smallest letters allowed.
class LetteringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Lettering {
 public:
  // For a language as the catalogues name it ("de", "zh_CN"); "" is English.
  // Throws when a font file can't be opened.
  explicit Lettering(const std::string& language = "");
  ~Lettering();
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;

  bool RightToLeft() const { return rightToLeft_; }

  double Width(const std::string& text, TextStyle style);
  double CapHeight(TextStyle style);
  // Adds the outlines of `text` to the current path, starting at x on the baseline.
  void AddPath(cairo_t* cr, const std::string& text, TextStyle style, double x, double baseline);
  // Fills `text` centred on (cx, cy) (the middle of its capitals), with an
  // optional outline drawn beneath the fill.
  void Centred(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy, Colour fill,
               double outline = 0, Colour outlineColour = {1, 1, 1});
  // Breaks a text into lines no wider than `width` where its script allows a
  // break (only a word longer than the width stays wider); "\n" forces one.
  std::vector<std::string> Wrap(const std::string& text, TextStyle style, double width);
  // `style` at the largest size, from its own down to `smallest` in steps of
  // half a pixel, at which `text` is no wider than `width`.
  TextStyle Fitting(const std::string& text, TextStyle style, double width, double smallest);
  // The typefaces the letters of `texts` come from, in order of preference.
  std::vector<std::string> FamiliesOf(const std::vector<std::string>& texts);

 private:
  struct Face;
  struct Run;
  std::vector<Run> Runs(const std::string& text, TextStyle style);

  std::string language_;
  bool rightToLeft_{false};
  std::vector<std::unique_ptr<Face>> regular_;  // in order of preference
  std::vector<std::unique_ptr<Face>> bold_;
};

// Whether the language ("ar", "pt_BR") is written right to left.
bool WrittenRightToLeft(const std::string& language);

}  // namespace makedata
