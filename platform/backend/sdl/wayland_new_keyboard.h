// SPDX-License-Identifier: GPL-3.0-or-later
// Keys pressed on a keyboard that came while the album ran. A Wayland seat
// that gains its keyboard (mutter's remote desktop makes its virtual keyboard
// with the first key it sends; a keyboard plugged into a seat that had none)
// enters the focused surface with that key already down, and SDL 2.26 takes
// no key from the enter and so drops the key's release: the keystroke is
// lost. The driver listens on a keyboard of its own, on an event queue of its
// own that SDL's reads fill, and for the release of a key that was down at
// the first enter of such a keyboard it hands out the whole keystroke.
//
// Keys held at any other enter were pressed for another window (the Enter
// that started the album): as Win32 does, their releases make no keystroke.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

struct wl_display;
struct wl_event_queue;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;
struct wl_surface;
struct wl_array;

namespace platform::backend::wayland {

class NewKeyboardKeys {
 public:
  NewKeyboardKeys() = default;
  NewKeyboardKeys(const NewKeyboardKeys&) = delete;
  NewKeyboardKeys& operator=(const NewKeyboardKeys&) = delete;
  ~NewKeyboardKeys();

  // Nothing unless the window is on SDL's Wayland driver.
  void Attach(SDL_Window* window);
  // After SDL has read the connection: the keystrokes SDL will not deliver,
  // as their scancodes.
  std::vector<SDL_Scancode> TakeKeystrokes();
  // While a key of a new keyboard is held its release must be looked for
  // soon, though SDL has no event to wake a wait with.
  bool Holding() const { return !m_heldAtEnter.empty(); }

  // The listeners' ends (wl_seat, wl_keyboard, wl_registry events).
  void OnGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void OnCapabilities(uint32_t capabilities);
  void OnEnter(wl_surface* surface, wl_array* keys);
  void OnLeave();
  void OnKey(uint32_t key, uint32_t state);

 private:
  void ReleaseKeyboard();

  wl_display* m_display{nullptr};
  wl_surface* m_surface{nullptr};
  wl_event_queue* m_queue{nullptr};
  wl_display* m_wrapper{nullptr};  // the display's proxy on m_queue
  wl_registry* m_registry{nullptr};
  wl_seat* m_seat{nullptr};
  uint32_t m_seatVersion{0};
  wl_keyboard* m_keyboard{nullptr};
  bool m_capabilitiesKnown{false};
  bool m_keyboardIsNew{false};  // gained after the start, not entered yet
  std::vector<uint32_t> m_heldAtEnter;  // evdev codes
  std::vector<SDL_Scancode> m_keystrokes;
};

// The SDL scancode of an evdev key code, for the keys the album reads;
// SDL_SCANCODE_UNKNOWN for the others.
SDL_Scancode ScancodeOfEvdevKey(uint32_t key);

}  // namespace platform::backend::wayland
