// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's switch for game pads, which the driver reads as the pointer and a few keys.
#include "platform/backend/backend.h"
#include "platform/win32.h"

void UseGamePads(BOOL enabled) { platform::backend::CurrentDriver().EnableGamePads(enabled != FALSE); }
