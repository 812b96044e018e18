// SPDX-License-Identifier: GPL-3.0-or-later
// Text in Andika, a typeface made for beginning readers: shaped with HarfBuzz,
// drawn from the glyph outlines (FreeType) as cairo paths, unhinted, so the
// result depends on the font files alone.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/makedata/pixels.h"

namespace makedata {

struct TextStyle {
  double size{20};  // pixels per em
  bool bold{false};
};

class Lettering {
 public:
  Lettering();  // throws when a font file can't be opened
  ~Lettering();
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;

  double Width(const std::string& text, TextStyle style);
  double CapHeight(TextStyle style);
  // Adds the outlines of `text` to the current path, starting at x on the baseline.
  void AddPath(cairo_t* cr, const std::string& text, TextStyle style, double x, double baseline);
  // Fills `text` centred on (cx, cy) (the middle of its capitals), with an
  // optional outline drawn beneath the fill.
  void Centred(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy, Colour fill,
               double outline = 0, Colour outlineColour = {1, 1, 1});
  // Breaks a text into lines no wider than `width` at spaces; "\n" forces a break.
  std::vector<std::string> Wrap(const std::string& text, TextStyle style, double width);

 private:
  struct Face;
  Face& FaceFor(TextStyle style);
  std::unique_ptr<Face> regular_;
  std::unique_ptr<Face> bold_;
};

}  // namespace makedata
