// SPDX-License-Identifier: GPL-3.0-or-later
// Colour emoji pictures from the Noto Color Emoji font: its one bitmap strike
// (about 136 x 128 pixels), shaped with HarfBuzz so that joined sequences
// (ZWJ, variation selectors) become their single picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/makedata/pixels.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace makedata {

class EmojiFont {
 public:
  EmojiFont();  // throws when the font can't be opened
  ~EmojiFont();
  EmojiFont(const EmojiFont&) = delete;
  EmojiFont& operator=(const EmojiFont&) = delete;

  // The picture of a code point sequence, trimmed to its visible pixels;
  // throws when the font has no single picture for it.
  SoftImage Picture(const std::vector<uint32_t>& codePoints);

 private:
  unsigned GlyphFor(const std::vector<uint32_t>& codePoints);

  FT_Library library_{nullptr};
  FT_Face face_{nullptr};
  hb_font_t* shaper_{nullptr};
};

// "1F43B 200D 2744 FE0F" -> code points
std::vector<uint32_t> ParseCodePoints(const std::string& hex);

}  // namespace makedata
