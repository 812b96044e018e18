// The program icon, 48 x 48: a gum leaf sticker with a gold star.
#pragma once

#include "tools/makedata/pixels.h"

namespace makedata {

inline constexpr int kIconSize = 48;

SoftImage DrawProgramIcon();

}  // namespace makedata
