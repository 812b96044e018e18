// SPDX-License-Identifier: GPL-3.0-or-later
// The font files the artwork is drawn with, loaded by path so that no other
// font on the machine can change a byte of the output.
#pragma once

namespace makedata {

inline constexpr const char* kEmojiFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
inline constexpr const char* kReadingFontFile = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
inline constexpr const char* kReadingBoldFontFile = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";

}  // namespace makedata
