// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual key of a letter key, on every keyboard layout, as Windows gives it.
#pragma once

#include <SDL.h>

#include "platform/types.h"

namespace platform::backend {

// 'A' to 'Z' for a letter key, else 0. On a Latin layout it is the letter the
// key types (on AZERTY the key that types A is A, wherever it sits); where the
// key types a letter of another script (Cyrillic, Greek, Arabic, Hebrew) or a
// Latin letter beyond A-Z (the Turkish dotless i), it is the letter of the
// key's place on the US layout, as a Windows layout for those scripts gives.
UINT LetterVirtualKey(SDL_Keycode typed, SDL_Scancode place);

}  // namespace platform::backend
