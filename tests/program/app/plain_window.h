// SPDX-License-Identifier: GPL-3.0-or-later
// Windows that only do what DefWindowProcA does, on the headless driver: the
// frame in which the program's pieces are tested without its window procedures.
#pragma once

#include "platform/win32.h"

// Null if the headless driver would not start.
HWND CreatePlainWindow(DWORD style, int x, int y, int width, int height, HWND parent = nullptr);

// The main window's size, shown, as the program's popup.
inline HWND CreatePlainMainWindow() { return CreatePlainWindow(WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768); }
