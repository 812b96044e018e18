// SPDX-License-Identifier: GPL-3.0-or-later
// The icons of message boxes, drawn by the layer: stop, warning, question,
// information.
#pragma once

#include "platform/win32.h"

namespace platform::controls {

constexpr int kMessageIconSize = 32;

// Draws the icon that `iconType` (MB_ICONHAND, ...) names with its top-left
// at (x, y), blended over `background`; nothing for a type without one.
void DrawMessageIcon(HDC dc, int x, int y, UINT iconType, COLORREF background);

}  // namespace platform::controls
