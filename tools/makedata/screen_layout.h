// SPDX-License-Identifier: GPL-3.0-or-later
// Where the pictures sit on the 1024 x 768 screen and which file holds which.
#pragma once

#include <array>
#include <cstddef>

#include "screens/sticker_screen_places.h"
#include "settings/file_catalogue.h"

namespace makedata {

struct Box {
  int x, y, width, height;
};

inline constexpr int kScreenWidth = 1024, kScreenHeight = 768;
inline constexpr Box kPageArea{90, 90, 844, 588};
inline constexpr int kBarHeight = 90, kSideWidth = 90;
inline constexpr int kLabelCells = 26;
inline constexpr int kPages = NumberOfPages;

inline constexpr int kCornerCell = 8;  // the four corner pieces, side by side

inline constexpr Box kTitlePictureArea{282, 150, 460, 468};
inline constexpr Box kStartButtonArea{450, 538, 124, 50};
inline constexpr int kTitleTile = 8;

// The program's own tables place the sticker screen's buttons and name every
// data file, so each face is drawn for the very spot and file the program
// takes it from.
constexpr Box BoxOf(const ButtonPlace& place) { return {place.x, place.y, place.width, place.height}; }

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
inline constexpr Box kLabelArea{PageLabelArea.x, PageLabelArea.y, PageLabelArea.width, PageLabelArea.height};

inline constexpr int kOkButtonWidth = 128, kOkButtonHeight = 50;
inline constexpr int kDialogSize = 360;
inline constexpr Box kOkButtonArea{114, 296, kOkButtonWidth, kOkButtonHeight};

}  // namespace makedata
