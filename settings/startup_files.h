// SPDX-License-Identifier: GPL-3.0-or-later
// The file steps of main-window creation: the program directory, the save
// directory and the check that no data file is missing.
#pragma once

#include "platform/win32.h"

// Reads the program directory, makes "save5" if needed and checks the data
// files. When one is missing, tells the user which in a message box owned by
// the window and returns false: the window must then refuse its creation.
bool RunStartupFileSteps(HWND window);
