// SPDX-License-Identifier: GPL-3.0-or-later
// Faces of the tool buttons, the sheet tabs and the Start button. Every face
// picture holds its cells one above the other.
#pragma once

#include <string>

#include "tools/makedata/emoji_font.h"
#include "tools/makedata/lettering.h"
#include "tools/makedata/pixels.h"
#include "tools/makedata/screen_layout.h"

namespace makedata {

// Normal above pressed, 64 x 120: every tool but Quit, whose face has words.
Bitmap DrawToolFace(Tool tool, EmojiFont& emoji, const Bitmap& under);

// The Quit button's face, a waving hand and the label: normal above pressed, 128 x 100.
Bitmap DrawQuitFace(EmojiFont& emoji, Lettering& lettering, const std::string& label, const Bitmap& under);

// Normal above current, 60 x 130.
Bitmap DrawTabFace(int sheet, const SoftImage& icon, Lettering& lettering, const Bitmap& under);

// Normal above pressed, 124 x 100.
Bitmap DrawStartFace(Lettering& lettering, const std::string& label, const Bitmap& under);

}  // namespace makedata
