// SPDX-License-Identifier: GPL-3.0-or-later
// The command ids of the program's buttons and keys (they arrive as WM_COMMAND), the
// private messages of the main window, and the id that stands for no button.
#pragma once

#include <cstdint>

constexpr int32_t IDM_START = 1000;
constexpr int32_t IDM_QUIT = 1001;
constexpr int32_t IDM_PRINT = 1002;
constexpr int32_t IDM_CLEAR = 1003;
constexpr int32_t IDM_FLIP = 1004;
constexpr int32_t IDM_REMOVE = 1005;
constexpr int32_t IDM_INFO = 1006;
constexpr int32_t IDM_PAGE_PREV = 1007;
constexpr int32_t IDM_PAGE_NEXT = 1008;
constexpr int32_t IDM_TAB1 = 1009;
constexpr int32_t IDM_TAB8 = 1016;
constexpr int32_t IDM_STICKER1 = 1017;
constexpr int32_t IDM_STICKER28 = 1044;
// Keys only (Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z): the page's latest change taken back, and made again.
constexpr int32_t IDM_UNDO = 1045;
constexpr int32_t IDM_REDO = 1046;

constexpr int32_t NoControl = 65535;

// Always posted to the main window with wParam 0 and lParam 0.
constexpr unsigned UM_CREATE_PAGE_WINDOW = 2024;
constexpr unsigned UM_SHOW_SCREEN = 2025;
