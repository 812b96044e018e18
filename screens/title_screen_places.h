// SPDX-License-Identifier: GPL-3.0-or-later
// Where the title screen's picture and its start button sit, in main-window
// coordinates: the screen, the data generator and the tests read them here.
#pragma once

#include <cstdint>

#include "screens/screen_area.h"

// The title picture, centred across the screen, on a background of square tiles.
inline constexpr ScreenArea TitlePictureArea{282, 150, 460, 468};
inline constexpr int32_t TitleTileSide = 8;

// The start button, over the lower part of the picture.
inline constexpr ScreenArea StartButtonArea{450, 538, 124, 50};
