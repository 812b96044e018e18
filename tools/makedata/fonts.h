// SPDX-License-Identifier: GPL-3.0-or-later
// The font files the artwork is drawn with, loaded by path so that no other
// font on the machine can change a byte of the output.
#pragma once

namespace makedata {

inline constexpr const char* kEmojiFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
inline constexpr const char* kReadingFontFile = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
inline constexpr const char* kReadingBoldFontFile = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";
// For the letters Andika lacks (Arabic).
inline constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFallbackBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The Japanese and the Chinese letters; neither has a bold face of its own.
inline constexpr const char* kJapaneseFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline constexpr const char* kChineseFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace makedata
