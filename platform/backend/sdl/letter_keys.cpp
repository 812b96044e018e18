// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/letter_keys.h"

namespace platform::backend {
namespace {

// A letter beyond ASCII: SDL's keycode of a character key is its code point.
// Latin-1's letters start at U+00C0 (× and ÷ are no letters); the other
// scripts' keys carry letters, and a stray sign on a letter's place is rarer
// than a letter.
bool IsLetterBeyondAscii(SDL_Keycode typed) {
  if (typed & SDLK_SCANCODE_MASK) return false;
  return typed >= 0xC0 && typed != 0xD7 && typed != 0xF7;
}

}  // namespace

UINT LetterVirtualKey(SDL_Keycode typed, SDL_Scancode place) {
  if (typed >= SDLK_a && typed <= SDLK_z) return static_cast<UINT>('A' + (typed - SDLK_a));
  if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z && IsLetterBeyondAscii(typed))
    return static_cast<UINT>('A' + (place - SDL_SCANCODE_A));
  return 0;
}

}  // namespace platform::backend
