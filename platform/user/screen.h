// SPDX-License-Identifier: GPL-3.0-or-later
// The one screen picture onto which the top-level windows are composed.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform::user {

gdi::Surface* ScreenSurface();

// The display shows a part of the screen: all of it, or only a message box
// that came before any other window. The driver speaks in the coordinates of
// that part; these convert.
POINT ScreenPointFromDisplay(int x, int y);
void WarpDisplayPointer(POINT screenPoint);
void ConfineDisplayPointer(const RECT* screenRect);

}  // namespace platform::user
