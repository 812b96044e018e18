// SPDX-License-Identifier: GPL-3.0-or-later
// Where the sticker screen's 44 buttons sit, in main-window coordinates.
#include "app/command_ids.h"
#include "screens/sticker_screen.h"

ButtonLayout ToolLayout[8]{
    {nullptr, 0, IDM_QUIT, 13, 20, 128, 50},        {nullptr, 0, IDM_PRINT, 885, 15, 64, 60},
    {nullptr, 0, IDM_CLEAR, 416, 15, 64, 60},       {nullptr, 0, IDM_FLIP, 481, 15, 64, 60},
    {nullptr, 0, IDM_REMOVE, 546, 15, 64, 60},      {nullptr, 0, IDM_INFO, 951, 15, 64, 60},
    {nullptr, 1, IDM_PAGE_PREV, 350, 694, 64, 60},  {nullptr, 1, IDM_PAGE_NEXT, 609, 694, 64, 60},
};

ButtonLayout TabLayout[8]{
    {nullptr, 0, 1009, 150, 9, 60, 65}, {nullptr, 0, 1010, 215, 9, 60, 65}, {nullptr, 0, 1011, 280, 9, 60, 65},
    {nullptr, 0, 1012, 345, 9, 60, 65}, {nullptr, 0, 1013, 619, 9, 60, 65}, {nullptr, 0, 1014, 684, 9, 60, 65},
    {nullptr, 0, 1015, 749, 9, 60, 65}, {nullptr, 0, 1016, 814, 9, 60, 65},
};

// Up the left side, along the bottom with a gap for the page buttons and the
// label, and down the right side.
ButtonLayout StickerLayout[28]{
    {nullptr, 2, 1017, 15, 109, 60, 60},  {nullptr, 2, 1018, 15, 174, 60, 60},  {nullptr, 2, 1019, 15, 239, 60, 60},
    {nullptr, 2, 1020, 15, 304, 60, 60},  {nullptr, 2, 1021, 15, 369, 60, 60},  {nullptr, 2, 1022, 15, 434, 60, 60},
    {nullptr, 2, 1023, 15, 499, 60, 60},  {nullptr, 2, 1024, 15, 564, 60, 60},  {nullptr, 2, 1025, 15, 629, 60, 60},
    {nullptr, 1, 1026, 15, 694, 60, 60},  {nullptr, 1, 1027, 80, 694, 60, 60},  {nullptr, 1, 1028, 145, 694, 60, 60},
    {nullptr, 1, 1029, 210, 694, 60, 60}, {nullptr, 1, 1030, 275, 694, 60, 60}, {nullptr, 1, 1031, 689, 694, 60, 60},
    {nullptr, 1, 1032, 754, 694, 60, 60}, {nullptr, 1, 1033, 819, 694, 60, 60}, {nullptr, 1, 1034, 884, 694, 60, 60},
    {nullptr, 1, 1035, 949, 694, 60, 60}, {nullptr, 3, 1036, 949, 629, 60, 60}, {nullptr, 3, 1037, 949, 564, 60, 60},
    {nullptr, 3, 1038, 949, 499, 60, 60}, {nullptr, 3, 1039, 949, 434, 60, 60}, {nullptr, 3, 1040, 949, 369, 60, 60},
    {nullptr, 3, 1041, 949, 304, 60, 60}, {nullptr, 3, 1042, 949, 239, 60, 60}, {nullptr, 3, 1043, 949, 174, 60, 60},
    {nullptr, 3, 1044, 949, 109, 60, 60},
};
