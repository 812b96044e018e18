// SPDX-License-Identifier: GPL-3.0-or-later
// Where the pictures sit on the 1024 x 768 screen and which file holds which.
#pragma once

#include <array>
#include <cstddef>

#include "app/screen_size.h"
#include "screens/sticker_screen_places.h"
#include "screens/title_screen_places.h"
#include "settings/file_catalogue.h"

namespace makedata {

struct Box {
  int x, y, width, height;
};

// The program's own tables place the screens' pictures and buttons and name
// every data file, so each picture is drawn for the very spot and file the
// program takes it from.
constexpr Box BoxOf(const ButtonPlace& place) { return {place.x, place.y, place.width, place.height}; }
constexpr Box BoxOf(const ScreenArea& area) { return {area.x, area.y, area.width, area.height}; }

inline constexpr int kScreenWidth = ScreenWidth, kScreenHeight = ScreenHeight;
inline constexpr Box kPageArea = BoxOf(PageArea);
inline constexpr int kBarHeight = FrameBarHeight, kSideWidth = FrameSideWidth;
inline constexpr int kLabelCells = PageLabelCells;
inline constexpr int kPages = NumberOfPages;

inline constexpr int kCornerCell = 8;  // the four corner pieces, side by side

inline constexpr Box kTitlePictureArea = BoxOf(TitlePictureArea);
inline constexpr Box kStartButtonArea = BoxOf(StartButtonArea);
inline constexpr int kTitleTile = TitleTileSide;

// A catalogue entry's name in the data folder: "\\data5\\b0015.dat" gives "b0015.dat".
constexpr const char* DataFileName(const char* entry) {
  const char* name = entry;
  for (const char* c = entry; *c; ++c)
    if (*c == '\\') name = c + 1;
  return name;
}

struct ToolButton {
  const char* file;  // in the data folder
  Box area;
};

enum Tool { kQuit, kPrint, kClear, kFlip, kRemove, kInfo, kPagePrev, kPageNext, kToolCount };
static_assert(kToolCount == NumberOfTools);

inline constexpr std::array<ToolButton, kToolCount> kToolButtons = [] {
  std::array<ToolButton, kToolCount> buttons{};
  for (int t = 0; t < kToolCount; ++t)
    buttons[static_cast<size_t>(t)] = {DataFileName(ToolButtonFiles[t]), BoxOf(ToolPlaces[static_cast<size_t>(t)])};
  return buttons;
}();

// Every tab has the size of the first: one face drawing serves them all.
inline constexpr int kTabWidth = TabPlaces[0].width, kTabHeight = TabPlaces[0].height;

template <size_t Count>
constexpr std::array<Box, Count> BoxesOf(const std::array<ButtonPlace, Count>& places) {
  std::array<Box, Count> boxes{};
  for (size_t i = 0; i < Count; ++i) boxes[i] = BoxOf(places[i]);
  return boxes;
}
inline constexpr std::array<Box, NumberOfSheets> kTabAreas = BoxesOf(TabPlaces);
inline constexpr std::array<Box, StickersPerSheet> kStickerButtonAreas = BoxesOf(StickerPlaces);
inline constexpr int kStickerButton = StickerPlaces[0].width;
inline constexpr Box kLabelArea = BoxOf(PageLabelArea);

inline constexpr int kOkButtonWidth = 128, kOkButtonHeight = 50;
inline constexpr int kDialogSize = 360;
inline constexpr Box kOkButtonArea{114, 296, kOkButtonWidth, kOkButtonHeight};

}  // namespace makedata
