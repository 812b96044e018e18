// SPDX-License-Identifier: GPL-3.0-or-later
// The words drawn into the pictures, in every language the album ships: the
// neutral (English) texts of picture_texts.rc and the translations of the po/
// catalogues, compiled into the generator by the build.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/resources/string_table.h"
#include "tools/makedata/lettering.h"
#include "tools/makedata/picture_text_ids.h"
#include "tools/makedata/pixels.h"

namespace makedata {

// Made by the build from picture_texts.rc and po/: the neutral table first.
std::span<const platform::StringTable> PictureTextTables();

// "" (English) first, then the catalogues in the order of po/LINGUAS.
std::vector<std::string> PictureLanguages();

// The text of `id` in `language`, the English one where the catalogue has none.
std::string PictureText(const std::string& language, unsigned id);

// `text` with its placeholder (%s or %d) replaced by `value`.
std::string WithValue(const std::string& text, const std::string& value);

// What `draw` returns; a text it can't draw stops the run with the picture,
// the language and the text named.
template <class Draw>
Bitmap DrawPictureOf(const std::string& picture, const std::string& language, Draw draw) {
  try {
    return draw();
  } catch (const LetteringError& e) {
    throw LetteringError("the picture " + picture + " in " + (language.empty() ? "English" : language) + ": " +
                         e.what());
  }
}

}  // namespace makedata
