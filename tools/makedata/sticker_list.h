// SPDX-License-Identifier: GPL-3.0-or-later
// The 224 stickers: eight themed sheets of 28, each a colour emoji with the
// size it has on the page (a whale is larger than a mouse).
#pragma once

#include <array>
#include <cstdint>

#include "settings/file_catalogue.h"

namespace makedata {

// As many as the program's catalogue has.
inline constexpr int kSheets = NumberOfSheets;
inline constexpr int kPlacesPerSheet = StickersPerSheet;
inline constexpr int kStickers = NumberOfStickers;

// The longer side of the motif, in page pixels, before the die-cut border.
enum class StickerSize : int { kTiny = 56, kSmall = 68, kMedium = 82, kLarge = 98, kHuge = 116 };

struct StickerPick {
  const char* name;
  const char* codePoints;  // hex, space separated
  StickerSize size;
};

struct SheetTheme {
  const char* name;
  uint32_t colour;  // RRGGBB: tab, faces and page label
  int tabIcon;      // place (0-based) whose sticker shows on the sheet's tab
};

extern const std::array<SheetTheme, kSheets> kSheetThemes;
extern const std::array<StickerPick, kStickers> kStickerPicks;  // in sticker-number order

}  // namespace makedata
