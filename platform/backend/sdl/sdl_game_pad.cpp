// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/sdl_game_pad.h"

#include <algorithm>
#include <cmath>

#include "platform/key_codes.h"

namespace platform::backend {
namespace {

// A stick at rest reads a little off its middle.
constexpr int kStickDeadZone = 8000;
// Picture pixels a second: slow enough at first to land on a sticker, faster
// after kSpeedUpMs of holding to cross the page.
constexpr float kStickSlow = 250, kStickFast = 900;
constexpr float kDpadSlow = 150, kDpadFast = 750;
constexpr uint32_t kSpeedUpMs = 1200;
constexpr uint32_t kFirstStepMs = 16;    // a d-pad tap moves a little
constexpr uint32_t kLongestStepMs = 50;  // after a stall the pointer does not jump

float Speed(float slow, float fast, uint32_t heldMs) {
  float grown = std::min(1.0f, static_cast<float>(heldMs) / kSpeedUpMs);
  return slow + (fast - slow) * grown;
}

}  // namespace

GamePads::~GamePads() {
  for (Pad& pad : m_pads) SDL_GameControllerClose(pad.controller);
}

bool GamePads::Moving() const {
  float x = 0, y = 0;
  int dx = 0, dy = 0;
  return StickHeld(x, y) || DpadHeld(dx, dy);
}

void GamePads::Handle(const SDL_Event& e, std::vector<Event>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, out); return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      for (Pad& pad : m_pads)
        if (pad.id == e.cbutton.which && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
          Press(pad, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, out);
      return;
    case SDL_CONTROLLERAXISMOTION:
      for (Pad& pad : m_pads) {
        if (pad.id != e.caxis.which) continue;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stickX = e.caxis.value;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stickY = e.caxis.value;
      }
      return;
    default: return;
  }
}

void GamePads::Motion(uint32_t now, float& dx, float& dy) {
  dx = dy = 0;
  float stickX = 0, stickY = 0;
  int padX = 0, padY = 0;
  bool stick = StickHeld(stickX, stickY), dpad = DpadHeld(padX, padY);
  if (!stick && !dpad) {
    m_wasMoving = false;
    return;
  }
  uint32_t step = kFirstStepMs;
  if (m_wasMoving) {
    step = std::min(now - m_lastTick, kLongestStepMs);
  } else {
    m_wasMoving = true;
    m_movingSince = now;
  }
  m_lastTick = now;
  uint32_t held = now - m_movingSince;
  float seconds = static_cast<float>(step) / 1000;
  if (stick) {
    float speed = Speed(kStickSlow, kStickFast, held) * seconds;
    dx += stickX * speed;
    dy += stickY * speed;
  }
  if (dpad) {
    float speed = Speed(kDpadSlow, kDpadFast, held) * seconds;
    float length = std::sqrt(static_cast<float>(padX * padX + padY * padY));
    dx += static_cast<float>(padX) / length * speed;
    dy += static_cast<float>(padY) / length * speed;
  }
}

void GamePads::Release(std::vector<Event>& out) {
  for (Pad& pad : m_pads) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
      if (pad.held[button]) Press(pad, button, false, out);
    pad.stickX = pad.stickY = 0;
  }
  m_wasMoving = false;
}

void GamePads::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  for (const Pad& pad : m_pads)
    if (pad.id == id) {
      SDL_GameControllerClose(controller);  // SDL counts opens: ours stays one
      return;
    }
  // A stick already leant moves the pointer; buttons already down press nothing.
  m_pads.push_back(Pad{controller, id, SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                       SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY)});
}

void GamePads::Close(SDL_JoystickID id, std::vector<Event>& out) {
  auto it = std::find_if(m_pads.begin(), m_pads.end(), [id](const Pad& pad) { return pad.id == id; });
  if (it == m_pads.end()) return;
  // What it held goes up, so that no button stays down without its pad.
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
    if (it->held[button]) Press(*it, button, false, out);
  SDL_GameControllerClose(it->controller);
  m_pads.erase(it);
}

void GamePads::Press(Pad& pad, int button, bool down, std::vector<Event>& out) {
  if (pad.held[button] == down) return;
  pad.held[button] = down;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: Count(Left, down, out); break;
    case SDL_CONTROLLER_BUTTON_B: Count(Right, down, out); break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: Count(PageUp, down, out); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: Count(PageDown, down, out); break;
    case SDL_CONTROLLER_BUTTON_START: Count(Quit, down, out); break;
    default: break;
  }
}

// Several pads hold one button down until the last lets go.
void GamePads::Count(Output output, bool down, std::vector<Event>& out) {
  int& holders = m_holders[output];
  holders += down ? 1 : -1;
  if (holders != (down ? 1 : 0)) return;
  Event event;
  if (output == Left || output == Right) {
    event.type = down ? EventType::MouseDown : EventType::MouseUp;
    event.button = output == Left ? MouseButton::Left : MouseButton::Right;
  } else {
    event.type = down ? EventType::KeyDown : EventType::KeyUp;
    event.virtualKey = output == PageUp ? VK_PRIOR : output == PageDown ? VK_NEXT : 'Q';
    event.extendedKey = output != Quit;  // as the keyboard's own Page Up and Page Down
  }
  out.push_back(event);
}

bool GamePads::DpadHeld(int& x, int& y) const {
  x = y = 0;
  for (const Pad& pad : m_pads) {
    x += pad.held[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] - pad.held[SDL_CONTROLLER_BUTTON_DPAD_LEFT];
    y += pad.held[SDL_CONTROLLER_BUTTON_DPAD_DOWN] - pad.held[SDL_CONTROLLER_BUTTON_DPAD_UP];
  }
  x = std::clamp(x, -1, 1);
  y = std::clamp(y, -1, 1);
  return x || y;
}

// The stick's lean beyond its dead zone, 0 to 1 each way, gentle near the
// middle so that small leans aim finely.
bool GamePads::StickHeld(float& x, float& y) const {
  x = y = 0;
  for (const Pad& pad : m_pads) {
    float px = static_cast<float>(pad.stickX) / 32767, py = static_cast<float>(pad.stickY) / 32767;
    float lean = std::sqrt(px * px + py * py);
    float dead = static_cast<float>(kStickDeadZone) / 32767;
    if (lean <= dead) continue;
    float scaled = std::min(1.0f, (lean - dead) / (1 - dead));
    float gain = scaled * std::sqrt(scaled) / lean;
    x += px * gain;
    y += py * gain;
  }
  return x != 0 || y != 0;
}

}  // namespace platform::backend
