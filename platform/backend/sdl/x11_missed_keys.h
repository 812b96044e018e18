// Key presses the X server never reported. When the compositor gives
// Xwayland the keyboard again while a key is down (mutter does so when a
// remote desktop's virtual keyboard sends its first key), Xwayland takes the
// key as already down and sends only its KeyRelease, which SDL drops for a
// key it never saw go down. The driver watches the window system's key
// events, and for the release of a key that never went down for it (by a
// KeyPress, or in the key state that comes with the focus) it hands the
// whole keystroke back to the window, so that SDL sees it.
//
// Keys held when the focus came were pressed for another window (the Enter
// that started the album): the key state tells of them, so their release is
// not taken for a keystroke.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <bitset>

namespace platform::backend::x11 {

class MissedKeyPresses {
 public:
  void Note(const SDL_SysWMmsg* message, SDL_Window* window);

 private:
  std::bitset<256> m_down;  // X keycodes down, as key events and the key state told
};

}  // namespace platform::backend::x11
