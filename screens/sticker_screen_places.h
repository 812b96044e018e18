// SPDX-License-Identifier: GPL-3.0-or-later
// Where the sticker screen's page, its 44 buttons and its page label sit, in
// main-window coordinates: the one table of them. The screen makes its
// windows from it, the data generator draws each picture for the spot it
// covers, and the tests find everything here, so it holds plain figures and
// nothing of the layer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/command_ids.h"
#include "screens/screen_area.h"
#include "settings/file_catalogue.h"

// A button's place: the side of the screen it belongs to (0 top, 1 bottom,
// 2 left, 3 right), its command id and its rectangle.
struct ButtonPlace {
  int32_t edge;
  int32_t id;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// The page window, the size of every page background. The frame around it is
// two bars the page's distance from the top and bottom high, and two sides as
// wide as its distance from the left and right.
inline constexpr ScreenArea PageArea{90, 90, 844, 588};
inline constexpr int32_t FrameBarHeight = PageArea.y;
inline constexpr int32_t FrameSideWidth = PageArea.x;

// The page label between the page buttons: no button, the screen draws it.
// Cell p of PageLabelsFile, of this size, names page p; the picture has room
// for more pages than there are.
inline constexpr ScreenArea PageLabelArea{414, 705, 196, 40};
inline constexpr int32_t PageLabelCells = 26;
static_assert(PageLabelCells > NumberOfPages);

// In the order of ToolButtonFiles: Quit, Print, Clear, Flip, Remove, Info, previous page, next page.
inline constexpr std::array<ButtonPlace, NumberOfTools> ToolPlaces{{
    {0, IDM_QUIT, 13, 20, 128, 50},
    {0, IDM_PRINT, 885, 15, 64, 60},
    {0, IDM_CLEAR, 416, 15, 64, 60},
    {0, IDM_FLIP, 481, 15, 64, 60},
    {0, IDM_REMOVE, 546, 15, 64, 60},
    {0, IDM_INFO, 951, 15, 64, 60},
    {1, IDM_PAGE_PREV, 350, 694, 64, 60},
    {1, IDM_PAGE_NEXT, 609, 694, 64, 60},
}};

// Tab s is entry s - 1, as in TabButtonFiles.
inline constexpr std::array<ButtonPlace, NumberOfSheets> TabPlaces{{
    {0, IDM_TAB1 + 0, 150, 9, 60, 65},
    {0, IDM_TAB1 + 1, 215, 9, 60, 65},
    {0, IDM_TAB1 + 2, 280, 9, 60, 65},
    {0, IDM_TAB1 + 3, 345, 9, 60, 65},
    {0, IDM_TAB1 + 4, 619, 9, 60, 65},
    {0, IDM_TAB1 + 5, 684, 9, 60, 65},
    {0, IDM_TAB1 + 6, 749, 9, 60, 65},
    {0, IDM_TAB1 + 7, 814, 9, 60, 65},
}};

// Place p (from 1) is entry p - 1. Up the left side, along the bottom with a
// gap for the page buttons and the label, and down the right side.
inline constexpr std::array<ButtonPlace, StickersPerSheet> StickerPlaces{{
    {2, IDM_STICKER1 + 0, 15, 109, 60, 60},   {2, IDM_STICKER1 + 1, 15, 174, 60, 60},
    {2, IDM_STICKER1 + 2, 15, 239, 60, 60},   {2, IDM_STICKER1 + 3, 15, 304, 60, 60},
    {2, IDM_STICKER1 + 4, 15, 369, 60, 60},   {2, IDM_STICKER1 + 5, 15, 434, 60, 60},
    {2, IDM_STICKER1 + 6, 15, 499, 60, 60},   {2, IDM_STICKER1 + 7, 15, 564, 60, 60},
    {2, IDM_STICKER1 + 8, 15, 629, 60, 60},   {1, IDM_STICKER1 + 9, 15, 694, 60, 60},
    {1, IDM_STICKER1 + 10, 80, 694, 60, 60},  {1, IDM_STICKER1 + 11, 145, 694, 60, 60},
    {1, IDM_STICKER1 + 12, 210, 694, 60, 60}, {1, IDM_STICKER1 + 13, 275, 694, 60, 60},
    {1, IDM_STICKER1 + 14, 689, 694, 60, 60}, {1, IDM_STICKER1 + 15, 754, 694, 60, 60},
    {1, IDM_STICKER1 + 16, 819, 694, 60, 60}, {1, IDM_STICKER1 + 17, 884, 694, 60, 60},
    {1, IDM_STICKER1 + 18, 949, 694, 60, 60}, {3, IDM_STICKER1 + 19, 949, 629, 60, 60},
    {3, IDM_STICKER1 + 20, 949, 564, 60, 60}, {3, IDM_STICKER1 + 21, 949, 499, 60, 60},
    {3, IDM_STICKER1 + 22, 949, 434, 60, 60}, {3, IDM_STICKER1 + 23, 949, 369, 60, 60},
    {3, IDM_STICKER1 + 24, 949, 304, 60, 60}, {3, IDM_STICKER1 + 25, 949, 239, 60, 60},
    {3, IDM_STICKER1 + 26, 949, 174, 60, 60}, {3, IDM_STICKER1 + 27, 949, 109, 60, 60},
}};

// The command ids run tools, tabs, stickers without a gap, each table in its
// order (a button's window is found by its id's distance from the first): a
// sheet or a place more moves the ids after it, and these say where.
template <size_t Count>
constexpr bool IdsRunFrom(const std::array<ButtonPlace, Count>& places, int32_t first) {
  for (size_t i = 0; i < Count; ++i)
    if (places[i].id != first + static_cast<int32_t>(i)) return false;
  return true;
}
static_assert(IdsRunFrom(ToolPlaces, IDM_QUIT) && IdsRunFrom(TabPlaces, IDM_TAB1) &&
              IdsRunFrom(StickerPlaces, IDM_STICKER1));
static_assert(IDM_QUIT + static_cast<int32_t>(ToolPlaces.size()) == IDM_TAB1);
static_assert(IDM_TAB1 + NumberOfSheets - 1 == IDM_TAB8);
static_assert(IDM_TAB8 + 1 == IDM_STICKER1);
static_assert(IDM_STICKER1 + StickersPerSheet - 1 == IDM_STICKER28);
