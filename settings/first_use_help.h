// SPDX-License-Identifier: GPL-3.0-or-later
// A first-use help dialog: shown while its flag is set, then switched off for
// good in the options file.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Does nothing when the flag is 0. Otherwise shows the bitmap dialog with
// that background, clears the flag however the dialog was closed, and
// rewrites the options file.
void ShowFirstUseHelp(HWND owner, int32_t& flag, const char* backgroundName);
