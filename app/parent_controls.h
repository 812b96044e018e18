// SPDX-License-Identifier: GPL-3.0-or-later
// What a parent's settings change in the main window: keys of switched-off
// commands do nothing, and with quitting off only a grown-up's Ctrl+Shift+Q,
// which a small child does not press by accident, ends the album.
#pragma once

#include "platform/win32.h"

// True when the key was dealt with here and the key table must not see it.
bool HandleParentKey(HWND window, UINT virtualKey);
// False while quitting is off and no grown-up has asked to end the album.
bool ClosingAllowed();
