// SPDX-License-Identifier: GPL-3.0-or-later
// Cursor and icon objects, for the window layer's own use.
#pragma once

#include <vector>

#include "platform/user/user.h"

namespace platform::user {

// The pixels of an icon (0xAARRGGBB, rows top-down); false for anything else.
bool IconPixels(HICON icon, std::vector<uint32_t>& pixels, int& width, int& height);

}  // namespace platform::user
