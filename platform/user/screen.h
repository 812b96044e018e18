// The one screen picture onto which the top-level windows are composed.
#pragma once

#include "platform/gdi/surface.h"

namespace platform::user {

gdi::Surface* ScreenSurface();

}  // namespace platform::user
