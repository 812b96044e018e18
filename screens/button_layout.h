// SPDX-License-Identifier: GPL-3.0-or-later
// Where one button of a screen sits, and the window made for it.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct ButtonLayout {
  HWND window;   // null until the button window is created
  int32_t edge;  // side of the screen: 0 top, 1 bottom, 2 left, 3 right
  int32_t id;    // command id, also the window's child id
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};
