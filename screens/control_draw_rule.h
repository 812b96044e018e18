// SPDX-License-Identifier: GPL-3.0-or-later
// Which face a tab or a mode tool shows when it is owner-drawn: a rule table
// over the draw action, the button state and the screen's selection fields.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// No drawing at all.
constexpr int32_t DrawNothing = -1;

// The state to draw (a ButtonState) or DrawNothing. `focused` is the id of
// the button that last drew itself with the keyboard focus; a focus drawing
// takes it over.
int32_t ChooseControlState(UINT action, UINT state, int32_t id, int32_t& focused, int32_t pressed,
                           int32_t current);
