// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <sstream>
#include <stdexcept>

#include "tools/makedata/fonts.h"

namespace makedata {

namespace {

// One glyph outline in font units, y up, as cairo would draw it.
struct OutlineStep {
  enum Kind { kMove, kLine, kCurve, kClose } kind;
  double x1, y1, x2, y2, x3, y3;
};
using Outline = std::vector<OutlineStep>;

struct Decomposer {
  Outline steps;
  double lastX{0}, lastY{0};
  bool open{false};
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  if (d->open) d->steps.push_back({OutlineStep::kClose, 0, 0, 0, 0, 0, 0});
  d->steps.push_back({OutlineStep::kMove, double(to->x), double(to->y), 0, 0, 0, 0});
  d->lastX = double(to->x);
  d->lastY = double(to->y);
  d->open = true;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->steps.push_back({OutlineStep::kLine, double(to->x), double(to->y), 0, 0, 0, 0});
  d->lastX = double(to->x);
  d->lastY = double(to->y);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  // A quadratic curve as the equivalent cubic.
  const double c1x = d->lastX + 2.0 / 3.0 * (double(control->x) - d->lastX);
  const double c1y = d->lastY + 2.0 / 3.0 * (double(control->y) - d->lastY);
  const double c2x = double(to->x) + 2.0 / 3.0 * double(control->x - to->x);
  const double c2y = double(to->y) + 2.0 / 3.0 * double(control->y - to->y);
  d->steps.push_back({OutlineStep::kCurve, c1x, c1y, c2x, c2y, double(to->x), double(to->y)});
  d->lastX = double(to->x);
  d->lastY = double(to->y);
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->steps.push_back({OutlineStep::kCurve, double(c1->x), double(c1->y), double(c2->x), double(c2->y),
                      double(to->x), double(to->y)});
  d->lastX = double(to->x);
  d->lastY = double(to->y);
  return 0;
}

}  // namespace

struct Lettering::Face {
  FT_Library library{nullptr};
  FT_Face ft{nullptr};
  hb_blob_t* blob{nullptr};
  hb_face_t* hbFace{nullptr};
  hb_font_t* hbFont{nullptr};
  double unitsPerEm{1000};
  double capHeight{700};
  std::map<unsigned, Outline> outlines;

  explicit Face(const char* file) {
    if (FT_Init_FreeType(&library) || FT_New_Face(library, file, 0, &ft))
      throw std::runtime_error(std::string("cannot open ") + file);
    blob = hb_blob_create_from_file(file);
    hbFace = hb_face_create(blob, 0);
    hbFont = hb_font_create(hbFace);
    unitsPerEm = ft->units_per_EM;
    // The height of "H" centres text on its capitals.
    const unsigned h = FT_Get_Char_Index(ft, 'H');
    if (h && !FT_Load_Glyph(ft, h, FT_LOAD_NO_SCALE)) capHeight = double(ft->glyph->metrics.height);
  }
  ~Face() {
    hb_font_destroy(hbFont);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
  }

  const Outline& OutlineOf(unsigned glyph) {
    auto found = outlines.find(glyph);
    if (found != outlines.end()) return found->second;
    Decomposer d;
    if (!FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) &&
        ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
      FT_Outline_Decompose(&ft->glyph->outline, &funcs, &d);
      if (d.open) d.steps.push_back({OutlineStep::kClose, 0, 0, 0, 0, 0, 0});
    }
    return outlines.emplace(glyph, std::move(d.steps)).first->second;
  }

  struct Placed {
    unsigned glyph;
    double x, y;  // font units
  };
  std::vector<Placed> Shape(const std::string& text, double& advance) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<Placed> out;
    double pen = 0;
    for (unsigned i = 0; i < count; ++i) {
      out.push_back({info[i].codepoint, pen + pos[i].x_offset, double(pos[i].y_offset)});
      pen += pos[i].x_advance;
    }
    advance = pen;
    hb_buffer_destroy(buffer);
    return out;
  }
};

Lettering::Lettering()
    : regular_{std::make_unique<Face>(kReadingFontFile)}, bold_{std::make_unique<Face>(kReadingBoldFontFile)} {}

Lettering::~Lettering() = default;

Lettering::Face& Lettering::FaceFor(TextStyle style) { return style.bold ? *bold_ : *regular_; }

double Lettering::Width(const std::string& text, TextStyle style) {
  Face& face = FaceFor(style);
  double advance = 0;
  face.Shape(text, advance);
  return advance * style.size / face.unitsPerEm;
}

double Lettering::CapHeight(TextStyle style) {
  Face& face = FaceFor(style);
  return face.capHeight * style.size / face.unitsPerEm;
}

void Lettering::AddPath(cairo_t* cr, const std::string& text, TextStyle style, double x, double baseline) {
  Face& face = FaceFor(style);
  const double scale = style.size / face.unitsPerEm;
  double advance = 0;
  for (const auto& placed : face.Shape(text, advance)) {
    const double ox = x + placed.x * scale, oy = baseline - placed.y * scale;
    auto px = [&](double fx) { return ox + fx * scale; };
    auto py = [&](double fy) { return oy - fy * scale; };
    for (const OutlineStep& s : face.OutlineOf(placed.glyph)) {
      switch (s.kind) {
        case OutlineStep::kMove: cairo_move_to(cr, px(s.x1), py(s.y1)); break;
        case OutlineStep::kLine: cairo_line_to(cr, px(s.x1), py(s.y1)); break;
        case OutlineStep::kCurve:
          cairo_curve_to(cr, px(s.x1), py(s.y1), px(s.x2), py(s.y2), px(s.x3), py(s.y3));
          break;
        case OutlineStep::kClose: cairo_close_path(cr); break;
      }
    }
  }
}

void Lettering::Centred(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy, Colour fill,
                        double outline, Colour outlineColour) {
  const double x = cx - Width(text, style) / 2, baseline = cy + CapHeight(style) / 2;
  cairo_save(cr);
  cairo_new_path(cr);
  AddPath(cr, text, style, x, baseline);
  if (outline > 0) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outline);
    cairo_set_source_rgb(cr, outlineColour.r, outlineColour.g, outlineColour.b);
    cairo_stroke_preserve(cr);
  }
  cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::vector<std::string> Lettering::Wrap(const std::string& text, TextStyle style, double width) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && Width(longer, style) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace makedata
