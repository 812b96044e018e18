// SPDX-License-Identifier: GPL-3.0-or-later
// The page window: the child of the main window in which the page shows and
// whose mouse messages become sticker actions of the page view.
#pragma once

#include "app/window_template.h"

extern ChildWindowTemplate* pageWindow;

// Null until the page window exists.
HWND PageWindowHandle();

void CreatePageWindow(HWND mainWindow);
LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
