// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/emoji_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "tools/makedata/fonts.h"

namespace makedata {

// Turns a code point sequence into one colour glyph and returns its bitmap as a trimmed float
// picture. FreeType, the face and its strike are set up in that order, and the HarfBuzz shaper is
// built on the same face, so the glyph number found by shaping can be loaded from that face
// directly. Failures are reported by exceptions.
EmojiFont::EmojiFont() {
  if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType does not start");
  if (FT_New_Face(library_, kEmojiFontFile, 0, &face_))
    throw std::runtime_error(std::string("cannot open ") + kEmojiFontFile);
  // A bitmap-only font: its one strike must be chosen by index, any other size fails.
  if (FT_Select_Size(face_, 0)) throw std::runtime_error("the emoji font has no bitmap strike");
  shaper_ = hb_ft_font_create_referenced(face_);
}

EmojiFont::~EmojiFont() {
  // The shaper holds a reference to the face, and the face belongs to the library, so they are
  // released in this order.
  if (shaper_) hb_font_destroy(shaper_);
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

unsigned EmojiFont::GlyphFor(const std::vector<uint32_t>& codePoints) {
  hb_buffer_t* buffer = hb_buffer_create();
  // A leftover variation selector would otherwise count as a second glyph and make the sequence
  // fail.
  hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
  hb_buffer_add_utf32(buffer, codePoints.data(), static_cast<int>(codePoints.size()), 0,
                      static_cast<int>(codePoints.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(shaper_, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
  // After shaping, `codepoint` holds a glyph index. Index 0 is the missing glyph, so it also
  // serves as the answer for several glyphs.
  const unsigned glyph = count == 1 ? glyphs[0].codepoint : 0;
  hb_buffer_destroy(buffer);
  return glyph;
}

SoftImage EmojiFont::Picture(const std::vector<uint32_t>& codePoints) {
  const unsigned glyph = GlyphFor(codePoints);
  if (!glyph || FT_Load_Glyph(face_, glyph, FT_LOAD_COLOR)) throw std::runtime_error("no emoji picture");
  const FT_Bitmap& bm = face_->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0) throw std::runtime_error("emoji is not a colour bitmap");
  // The box starts inside out; x1 stays -1 when no pixel is visible.
  int x0 = static_cast<int>(bm.width), y0 = static_cast<int>(bm.rows), x1 = -1, y1 = -1;
  for (int y = 0; y < static_cast<int>(bm.rows); ++y)
    for (int x = 0; x < static_cast<int>(bm.width); ++x)
      if (bm.buffer[y * bm.pitch + x * 4 + 3]) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) throw std::runtime_error("empty emoji picture");
  SoftImage out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const unsigned char* s = &bm.buffer[y * bm.pitch + x * 4];  // premultiplied BGRA
      float* d = out.at(x - x0, y - y0);
      d[0] = s[2] / 255.f;
      d[1] = s[1] / 255.f;
      d[2] = s[0] / 255.f;
      d[3] = s[3] / 255.f;
    }
  return out;
}

std::vector<uint32_t> ParseCodePoints(const std::string& hex) {
  std::vector<uint32_t> out;
  std::istringstream in(hex);
  // A word that is not hexadecimal makes std::stoul throw; an empty string gives an empty list.
  std::string word;
  while (in >> word) out.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
  return out;
}

}  // namespace makedata
