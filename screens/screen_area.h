// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of the screen in main-window coordinates, as the screens' tables
// give their places.
#pragma once

#include <cstdint>

struct ScreenArea {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};
