// SPDX-License-Identifier: GPL-3.0-or-later
// Where the pictures sit on the 1024 x 768 screen and which file holds which.
// The generator keeps its own copy of these figures: it must not depend on
// the program's code.
#pragma once

#include <array>
#include <string>

namespace makedata {

struct Box {
  int x, y, width, height;
};

inline constexpr int kScreenWidth = 1024, kScreenHeight = 768;
inline constexpr Box kPageArea{90, 90, 844, 588};
inline constexpr int kBarHeight = 90, kSideWidth = 90;
inline constexpr Box kLabelArea{414, 705, 196, 40};
inline constexpr int kLabelCells = 26;
inline constexpr int kPages = 8;

inline constexpr int kCornerCell = 8;  // the four corner pieces, side by side

inline constexpr Box kTitlePictureArea{282, 150, 460, 468};
inline constexpr Box kStartButtonArea{450, 538, 124, 50};
inline constexpr int kTitleTile = 8;

struct ToolButton {
  const char* file;
  Box area;
};

enum Tool { kQuit, kPrint, kClear, kFlip, kRemove, kInfo, kPagePrev, kPageNext, kToolCount };

inline constexpr std::array<ToolButton, kToolCount> kToolButtons{{
    {"b0015", {13, 20, 128, 50}},
    {"b0014", {885, 15, 64, 60}},
    {"b0001", {416, 15, 64, 60}},
    {"b0003", {481, 15, 64, 60}},
    {"b0016", {546, 15, 64, 60}},
    {"b0012", {951, 15, 64, 60}},
    {"b0018", {350, 694, 64, 60}},
    {"b0002", {609, 694, 64, 60}},
}};

inline constexpr int kTabWidth = 60, kTabHeight = 65, kTabY = 9;
inline constexpr std::array<int, 8> kTabX{150, 215, 280, 345, 619, 684, 749, 814};

inline constexpr int kStickerButton = 60;
inline constexpr std::array<Box, 28> kStickerButtonAreas{{
    {15, 109, 60, 60},  {15, 174, 60, 60},  {15, 239, 60, 60},  {15, 304, 60, 60},  {15, 369, 60, 60},
    {15, 434, 60, 60},  {15, 499, 60, 60},  {15, 564, 60, 60},  {15, 629, 60, 60},  {15, 694, 60, 60},
    {80, 694, 60, 60},  {145, 694, 60, 60}, {210, 694, 60, 60}, {275, 694, 60, 60}, {689, 694, 60, 60},
    {754, 694, 60, 60}, {819, 694, 60, 60}, {884, 694, 60, 60}, {949, 694, 60, 60}, {949, 629, 60, 60},
    {949, 564, 60, 60}, {949, 499, 60, 60}, {949, 434, 60, 60}, {949, 369, 60, 60}, {949, 304, 60, 60},
    {949, 239, 60, 60}, {949, 174, 60, 60}, {949, 109, 60, 60},
}};

inline constexpr int kOkButtonWidth = 128, kOkButtonHeight = 50;
inline constexpr int kDialogSize = 360;
inline constexpr Box kOkButtonArea{114, 296, kOkButtonWidth, kOkButtonHeight};

// "s0307" for sheet 3, place 7 (both from 1).
std::string StickerFileStem(char prefix, int sheet, int place);
std::string NumberedStem(char prefix, int number);  // "p0004"

}  // namespace makedata
