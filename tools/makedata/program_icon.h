// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon: a gum leaf sticker with a gold star, drawn on a 48 x 48
// grid and scaled to any size (the desktop's theme wants 16 to 256 pixels).
#pragma once

#include <string>

#include "tools/makedata/pixels.h"

namespace makedata {

inline constexpr int kIconSize = 48;
inline constexpr int kThemeIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

SoftImage DrawProgramIcon(int size = kIconSize);

// DIR/<n>x<n>/gumleaf5.png for every theme size.
void WriteThemeIcons(const std::string& dir);

}  // namespace makedata
