// SPDX-License-Identifier: GPL-3.0-or-later
// The size of the main window and of the display mode.
#pragma once

#include <cstdint>

inline constexpr int32_t ScreenWidth = 1024;
inline constexpr int32_t ScreenHeight = 768;
