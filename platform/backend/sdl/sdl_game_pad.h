// SPDX-License-Identifier: GPL-3.0-or-later
// Game pads as the pointer and a few keys: the left stick and the d-pad move
// the pointer, faster the longer they are held; A is the left button (held,
// it drags), B the right one; the shoulder buttons are Page Up and Page Down,
// Start is Q. Pads come and go while the program runs; every open pad counts.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::backend {

class GamePads {
 public:
  GamePads() = default;
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;
  ~GamePads();

  bool AnyOpen() const { return !m_pads.empty(); }
  // A stick or the d-pad is held: the pointer moves on every tick.
  bool Moving() const;

  // Takes SDL's controller events; button and key events go to `out`, the
  // pointer's position left for the driver to fill in.
  void Handle(const SDL_Event& e, std::vector<Event>& out);
  // How far the pointer moves, in picture pixels, since the last tick.
  void Motion(uint32_t now, float& dx, float& dy);
  // Lets go of every held button and key, and forgets the sticks.
  void Release(std::vector<Event>& out);

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    int stickX{0};
    int stickY{0};
    bool held[SDL_CONTROLLER_BUTTON_MAX]{};
  };
  enum Output { Left, Right, PageUp, PageDown, Quit, OutputCount };

  void Open(int deviceIndex);
  void Close(SDL_JoystickID id, std::vector<Event>& out);
  void Press(Pad& pad, int button, bool down, std::vector<Event>& out);
  void Count(Output output, bool down, std::vector<Event>& out);
  bool DpadHeld(int& x, int& y) const;
  bool StickHeld(float& x, float& y) const;

  std::vector<Pad> m_pads;
  int m_holders[OutputCount]{};  // how many pads hold each output down
  bool m_wasMoving{false};
  uint32_t m_movingSince{0};
  uint32_t m_lastTick{0};
};

}  // namespace platform::backend
