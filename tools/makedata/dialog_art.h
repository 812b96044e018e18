// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the help and information dialogs: six 360 x 360
// backgrounds, each with a calm button-shaped spot for the OK button, and the
// OK button itself (128 x 50, up and pressed).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/makedata/die_cut.h"
#include "tools/makedata/emoji_font.h"
#include "tools/makedata/lettering.h"
#include "tools/makedata/pixels.h"

namespace makedata {

struct DialogPicture {
  const char* file;
  Bitmap picture;
};

// In the lettering's language (catalogue name, "" for English); `title` is the
// title picture the information dialog shows small.
std::array<DialogPicture, 6> DrawDialogs(Lettering& lettering, const std::string& language, EmojiFont& emoji,
                                         const std::vector<DieCutSticker>& stickers, const Bitmap& title);

Bitmap DrawOkButton(Lettering& lettering, bool pressed);

}  // namespace makedata
