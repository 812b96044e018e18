// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fribidi.h>
#include <hb.h>
#include <pango/pango-break.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "tools/makedata/fonts.h"

namespace makedata {

namespace {

// One glyph outline in font units, y up, as cairo would draw it.
struct OutlineStep {
  enum Kind { kMove, kLine, kCurve, kClose } kind;
  // A move or line uses only x1, y1. A curve has its control points in the first two pairs and its
  // end in x3, y3. A close uses none of them.
  double x1, y1, x2, y2, x3, y3;
};
using Outline = std::vector<OutlineStep>;

// Passed through FreeType's user pointer. The last point is kept because the callbacks receive
// only the new points, and a quadratic curve can't be converted without its start.
struct Decomposer {
  Outline steps;
  double lastX{0}, lastY{0};
  bool open{false};
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  // FreeType does not announce the end of a contour, so each new one closes the one before;
  // OutlineOf closes the last.
  if (d->open) d->steps.push_back({OutlineStep::kClose, 0, 0, 0, 0, 0, 0});
  d->steps.push_back({OutlineStep::kMove, double(to->x), double(to->y), 0, 0, 0, 0});
  d->lastX = double(to->x);
  d->lastY = double(to->y);
  d->open = true;
  // Zero tells FreeType to go on; any other value would stop the decomposition.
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
  // From (0, 0) with control (30, 60) to (60, 0), the cubic's control points are (20, 40) and (40,
  // 40).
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

// A text's code points with the byte offset of each, and the text's length at the end.
struct Decoded {
  std::vector<uint32_t> codePoints;
  // One entry longer than codePoints, so offsets[i + 1] is valid as the end of the last code point
  // too.
  std::vector<size_t> offsets;
};

Decoded Decode(const std::string& text) {
  Decoded d;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Refuses a sequence cut off by the end of the text, before its bytes are read, and a
    // continuation byte where a lead byte belongs.
    if (i + length > text.size() || (lead >= 0x80 && lead < 0xC0))
      throw LetteringError("\"" + text + "\" is not UTF-8");
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. For E2 82 AC,
    // 0xE2 & 0x0F is 2, then 0x82, then 0x20AC.
    uint32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    d.codePoints.push_back(cp);
    d.offsets.push_back(i);
    i += length;
  }
  d.offsets.push_back(text.size());
  return d;
}

struct FontFile {
  const char* file;
  int index;
  const char* family;
  bool embolden;  // a face with no bold of its own is made bold from its outlines
};

// The typefaces of a language, in order of preference: Andika first (the
// English pictures are drawn in it alone), DejaVu Sans for what it lacks,
// then the Chinese or Japanese typeface.
std::vector<FontFile> FontsOf(const std::string& language, bool bold) {
  std::vector<FontFile> fonts{{bold ? kReadingBoldFontFile : kReadingFontFile, 0, "Andika", false},
                              {bold ? kFallbackBoldFontFile : kFallbackFontFile, 0, "DejaVu Sans", false}};
  // The same file serves both weights, so the bold list asks for emboldening.
  if (language == "ja") fonts.push_back({kJapaneseFontFile, 0, "IPA Gothic", bold});
  // Tests the prefix, so "zh_CN" and "zh_TW" both match.
  if (language.rfind("zh", 0) == 0) fonts.push_back({kChineseFontFile, 0, "WenQuanYi Micro Hei", bold});
  return fonts;
}

}  // namespace

// One typeface opened twice from the same file and index: by FreeType for character lookup and
// outlines, by HarfBuzz for shaping. Glyph numbers from one are therefore valid in the other.
// Measures stay in font units, and the drawing size is applied only by the callers, so one Face
// serves all sizes.
struct Lettering::Face {
  FT_Library library{nullptr};
  FT_Face ft{nullptr};
  hb_blob_t* blob{nullptr};
  hb_face_t* hbFace{nullptr};
  hb_font_t* hbFont{nullptr};
  std::string family;
  bool embolden{false};
  double unitsPerEm{1000};
  // Stays at this value when the typeface has no "H" or it can't be loaded.
  double capHeight{700};
  std::map<unsigned, Outline> outlines;

  explicit Face(const FontFile& font) : family{font.family}, embolden{font.embolden} {
    if (FT_Init_FreeType(&library) || FT_New_Face(library, font.file, font.index, &ft))
      throw std::runtime_error(std::string("cannot open ") + font.file);
    blob = hb_blob_create_from_file(font.file);
    hbFace = hb_face_create(blob, static_cast<unsigned>(font.index));
    // A new HarfBuzz font is scaled to the face's units per em, so its advances match FreeType's
    // unscaled outlines.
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

  bool Has(uint32_t codePoint) const { return FT_Get_Char_Index(ft, codePoint) != 0; }

  const Outline& OutlineOf(unsigned glyph) {
    auto found = outlines.find(glyph);
    // Outlines are kept per glyph. Elements of a std::map don't move when others are added, so the
    // returned reference stays valid.
    if (found != outlines.end()) return found->second;
    Decomposer d;
    // A glyph that fails to load or has no outline is stored as an empty list and draws nothing.
    if (!FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) &&
        ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (embolden) {
        // A 24th of the em: 41 units of 1000, or 85 of 2048. Only the outline grows; the advance
        // still comes from HarfBuzz unchanged.
        const auto strength = static_cast<FT_Pos>(unitsPerEm / 24);
        FT_Outline_EmboldenXY(&ft->glyph->outline, strength, strength);
      }
      FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
      FT_Outline_Decompose(&ft->glyph->outline, &funcs, &d);
      if (d.open) d.steps.push_back({OutlineStep::kClose, 0, 0, 0, 0, 0, 0});
    }
    return outlines.emplace(glyph, std::move(d.steps)).first->second;
  }
};

// A stretch of text in one typeface and one direction, shaped.
struct Lettering::Run {
  // Points into regular_ or bold_, so a run must not outlive its Lettering.
  Face* face;
  size_t start, length;  // bytes of the text
  // Odd levels read right to left, even ones left to right.
  FriBidiLevel level;
  struct Placed {
    unsigned glyph;
    double x, y;  // font units from the start of the run
  };
  std::vector<Placed> glyphs;
  double advance{0};  // font units
};

Lettering::Lettering(const std::string& language) : language_{language}, rightToLeft_{WrittenRightToLeft(language)} {
  for (const FontFile& font : FontsOf(language, false)) regular_.push_back(std::make_unique<Face>(font));
  for (const FontFile& font : FontsOf(language, true)) bold_.push_back(std::make_unique<Face>(font));
}

// Placed after Face is defined, because deleting the owned faces needs the complete type.
Lettering::~Lettering() = default;

// Picks a typeface for each code point, finds the reading direction, cuts the text where either
// changes, shapes each piece and sorts the pieces as seen from left to right. Width and AddPath
// can then simply add up advances.
std::vector<Lettering::Run> Lettering::Runs(const std::string& text, TextStyle style) {
  const auto& faces = style.bold ? bold_ : regular_;
  const Decoded d = Decode(text);
  const auto count = static_cast<FriBidiStrIndex>(d.codePoints.size());

  // A letter comes from the first typeface that has it; spaces, digits,
  // punctuation and marks (no script of their own) keep the typeface of the
  // letter before when it has them, so that they stay with their words.
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<Face*> faceOf(d.codePoints.size());
  for (size_t i = 0; i < d.codePoints.size(); ++i) {
    const hb_script_t script = hb_unicode_script(unicode, d.codePoints[i]);
    const bool common = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
    // The previous entry can't be null here, since a letter without a typeface throws below. A
    // space after a Chinese letter, for example, stays in the Chinese typeface when that has one.
    if (i > 0 && common && faceOf[i - 1]->Has(d.codePoints[i])) {
      faceOf[i] = faceOf[i - 1];
      continue;
    }
    for (const auto& face : faces)
      if (face->Has(d.codePoints[i])) {
        faceOf[i] = face.get();
        break;
      }
    if (!faceOf[i]) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(d.codePoints[i]));
      throw LetteringError(std::string("no typeface has the letter ") + name + " of \"" + text + "\"");
    }
  }

  std::vector<FriBidiCharType> types(d.codePoints.size());
  std::vector<FriBidiBracketType> brackets(d.codePoints.size());
  std::vector<FriBidiLevel> levels(d.codePoints.size());
  // Empty text skips FriBidi, yields no runs, and so has width 0.
  if (count > 0) {
    fribidi_get_bidi_types(d.codePoints.data(), count, types.data());
    fribidi_get_bracket_types(d.codePoints.data(), count, types.data(), brackets.data());
    // The base direction comes from the language, not from the text's first letter, so a Latin
    // word in an Arabic picture is still laid out in a right-to-left paragraph.
    FriBidiParType base = rightToLeft_ ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &base, levels.data()))
      throw LetteringError("cannot find the direction of \"" + text + "\"");
  }

  std::vector<Run> runs;
  for (size_t i = 0; i < d.codePoints.size(); ++i) {
    if (runs.empty() || runs.back().face != faceOf[i] || runs.back().level != levels[i])
      runs.push_back({faceOf[i], d.offsets[i], 0, levels[i], {}, 0});
    // Extends the run to the end of this code point; offsets[i + 1] exists for the last one as
    // well.
    runs.back().length = d.offsets[i + 1] - runs.back().start;
  }

  for (Run& run : runs) {
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole text is handed over with the run marked inside it, so HarfBuzz sees the
    // neighbouring letters and can choose joined Arabic forms at a run's edge.
    hb_buffer_add_utf8(buffer, text.c_str(), static_cast<int>(text.size()), static_cast<unsigned>(run.start),
                       static_cast<int>(run.length));
    // For right-to-left runs HarfBuzz also returns the glyphs from left to right, so the pen below
    // moves the same way in both cases.
    hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (!language_.empty()) {
      std::string tag = language_;
      // Catalogue names use an underscore, language tags a hyphen: "zh_TW" becomes "zh-TW".
      std::replace(tag.begin(), tag.end(), '_', '-');
      hb_buffer_set_language(buffer, hb_language_from_string(tag.c_str(), -1));
    }
    // Fills in only what is still unset, such as the script; the direction chosen above stays.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(run.face->hbFont, buffer, nullptr, 0);
    unsigned glyphs = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &glyphs);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &glyphs);
    double pen = 0;
    for (unsigned i = 0; i < glyphs; ++i) {
      run.glyphs.push_back({info[i].codepoint, pen + pos[i].x_offset, double(pos[i].y_offset)});
      pen += pos[i].x_advance;
    }
    run.advance = pen;
    hb_buffer_destroy(buffer);
  }

  // Into the order they are seen in: from the highest level down to the
  // lowest odd one, every sequence of runs at that level or above is reversed.
  int highest = 0, lowestOdd = FRIBIDI_BIDI_MAX_RESOLVED_LEVELS;
  for (const Run& run : runs) {
    highest = std::max(highest, int{run.level});
    if (run.level & 1) lowestOdd = std::min(lowestOdd, int{run.level});
  }
  // Runs A B C D with levels 0 1 2 1: level 2 reverses C alone, level 1 reverses B C D, giving A D
  // C B. Without an odd level, lowestOdd keeps its high start value and nothing moves.
  for (int level = highest; level >= lowestOdd && level > 0; --level)
    for (auto first = runs.begin(); first != runs.end();) {
      if (first->level < level) {
        ++first;
        continue;
      }
      auto last = first;
      while (last != runs.end() && last->level >= level) ++last;
      // Only the order of the runs changes; the glyphs inside each are already in visual order.
      std::reverse(first, last);
      first = last;
    }
  return runs;
}

double Lettering::Width(const std::string& text, TextStyle style) {
  double width = 0;
  // Each run is scaled by its own typeface's em, as these may differ: 1500 units of a 1000-unit em
  // at size 20 are 30 pixels.
  for (const Run& run : Runs(text, style)) width += run.advance * style.size / run.face->unitsPerEm;
  return width;
}

double Lettering::CapHeight(TextStyle style) {
  // Measured on the first typeface whatever the text uses, so the baseline doesn't shift with the
  // letters.
  const Face& face = *(style.bold ? bold_ : regular_).front();
  return face.capHeight * style.size / face.unitsPerEm;
}

void Lettering::AddPath(cairo_t* cr, const std::string& text, TextStyle style, double x, double baseline) {
  double pen = 0;  // pixels
  for (const Run& run : Runs(text, style)) {
    Face& face = *run.face;
    const double scale = style.size / face.unitsPerEm;
    for (const auto& placed : run.glyphs) {
      // Font units count upwards and cairo's y downwards, hence the minus signs here and in py.
      const double ox = x + (pen + placed.x * scale), oy = baseline - placed.y * scale;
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
    pen += run.advance * style.size / face.unitsPerEm;
  }
}

void Lettering::Centred(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy, Colour fill,
                        double outline, Colour outlineColour) {
  // With cy = 100 and capitals 20 high the baseline is 110, and the capitals fill 90 to 110.
  // Descenders don't count.
  const double x = cx - Width(text, style) / 2, baseline = cy + CapHeight(style) / 2;
  cairo_save(cr);
  // The path is not part of what cairo_save stores, so anything left over would be drawn along
  // with the text.
  cairo_new_path(cr);
  AddPath(cr, text, style, x, baseline);
  if (outline > 0) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outline);
    cairo_set_source_rgb(cr, outlineColour.r, outlineColour.g, outlineColour.b);
    // The stroke straddles the letter's edge and the fill then covers its inner half, so an
    // outline of 6 shows about 3 pixels. Preserving the path lets the fill reuse it.
    cairo_stroke_preserve(cr);
  }
  cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::vector<std::string> Lettering::Wrap(const std::string& text, TextStyle style, double width) {
  std::string tag = language_.empty() ? "en" : language_;
  std::replace(tag.begin(), tag.end(), '_', '-');
  PangoLanguage* language = pango_language_from_string(tag.c_str());
  auto trimmed = [](std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
  };
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    const Decoded d = Decode(paragraph);
    // Pango wants one entry more than there are characters, for the position after the last.
    std::vector<PangoLogAttr> attrs(d.codePoints.size() + 1);
    pango_get_log_attrs(paragraph.c_str(), static_cast<int>(paragraph.size()), -1, language, attrs.data(),
                        static_cast<int>(attrs.size()));
    // Greedy: each line takes as many of the pieces between break chances as fit.
    size_t lineStart = 0, lastBreak = 0;
    for (size_t i = 1; i <= d.codePoints.size(); ++i) {
      // The end of the paragraph counts as a break chance, so the last piece is measured too.
      if (i < d.codePoints.size() && !attrs[i].is_line_break) continue;
      const size_t end = d.offsets[i];
      // The first test keeps a single piece that is too wide whole on its own line instead of
      // emitting an empty one. With "aa bb cc" and room for two words, the overflow is noticed at
      // the end of "cc"; "aa bb" is emitted and "cc" starts the next line.
      if (lastBreak > lineStart &&
          Width(trimmed(paragraph.substr(lineStart, end - lineStart)), style) > width) {
        lines.push_back(trimmed(paragraph.substr(lineStart, lastBreak - lineStart)));
        lineStart = lastBreak;
      }
      lastBreak = end;
    }
    // Runs for each paragraph, so a blank line in the text stays a blank line; entirely empty text
    // gives no lines.
    lines.push_back(trimmed(paragraph.substr(lineStart)));
  }
  return lines;
}

TextStyle Lettering::Fitting(const std::string& text, TextStyle style, double width, double smallest) {
  // Shrinks in half-pixel steps and measures afresh each time: from 20 down to 18 it tries 20,
  // 19.5, 19, 18.5 and 18. A starting size below `smallest` goes straight to the error.
  for (TextStyle tried = style; tried.size >= smallest; tried.size -= 0.5)
    if (Width(text, tried) <= width) return tried;
  char limits[96];
  std::snprintf(limits, sizeof limits, " is wider than its %g pixels even in letters of %g pixels", width, smallest);
  throw LetteringError("\"" + text + "\"" + limits);
}

std::vector<std::string> Lettering::FamiliesOf(const std::vector<std::string>& texts) {
  std::vector<std::string> families;
  for (const auto& face : regular_)
    for (const std::string& text : texts) {
      const auto runs = Runs(text, {});
      if (std::any_of(runs.begin(), runs.end(), [&](const Run& r) { return r.face == face.get(); })) {
        families.push_back(face->family);
        // One text that uses the typeface is enough, so each family is listed once, in order of
        // preference.
        break;
      }
    }
  return families;
}

bool WrittenRightToLeft(const std::string& language) {
  // "ar_EG" is cut to "ar". Without an underscore, find returns npos and the whole name is
  // compared.
  const std::string code = language.substr(0, language.find('_'));
  for (const char* rtl : {"ar", "fa", "he", "ps", "ur", "yi"})
    if (code == rtl) return true;
  return false;
}

}  // namespace makedata
