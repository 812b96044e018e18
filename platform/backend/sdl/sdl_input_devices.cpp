// SPDX-License-Identifier: GPL-3.0-or-later
// Fingers and game pads as the pointer and keys. What they make goes through
// the mouse's own mapping from the window to the picture, and waits in a
// queue of its own ahead of SDL's events.
//
// Pads are read by the driver, not by SDL's pumps: SDL's wait polls every
// millisecond while any joystick is open. While a pad is open and the window
// has the focus, each look reads it, and a wait wakes every kPadLookMs for it
// (every kPadTickMs while a stick is held); without a pad nothing changes.
// A pad plugged in is noticed at the driver's next pump of SDL.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/backend/sdl/sdl_driver.h"

namespace platform::backend {
namespace {

constexpr int kPadLookMs = 20;
constexpr int kPadTickMs = 10;

// The window pixel a finger is on. SDL gives finger positions over the
// window's size less one on X11 (and on Wayland from SDL 2.28), over its
// size on Wayland before; positions within a pixel count as that pixel, a
// float's error at its edge as the pixel it reached.
int FingerPixel(float at, int size) {
  if (size <= 1) return 0;
  const char* video = SDL_GetCurrentVideoDriver();
  SDL_version linked;
  SDL_GetVersion(&linked);
  bool lessOne = !video || std::strcmp(video, "wayland") != 0 ||
                 SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) >= SDL_VERSIONNUM(2, 28, 0);
  float pixel = at * static_cast<float>(lessOne ? size - 1 : size);
  return std::clamp(static_cast<int>(std::floor(pixel + 0.001f)), 0, size - 1);
}

}  // namespace

void SdlDriver::EnableGamePads(bool enabled) {
  m_padsWanted = enabled;
  if (enabled) {
    if (m_initialised && !m_pads) StartGamePads();
    return;
  }
  if (!m_pads) return;
  std::vector<Event> released;
  m_pads->Release(released);
  QueuePad(released);
  m_pads.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlDriver::StartGamePads() {
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "Game pads can't be read: %s\n", SDL_GetError());
    return;
  }
  m_pads = std::make_unique<GamePads>();
  // The pads there already come as SDL's device events, read at the next pump.
}

bool SdlDriver::OnFinger(const SDL_TouchFingerEvent& finger, Event& event) {
  if (finger.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse's own, made up by SDL
  int w = m_width, h = m_height;
  SDL_GetWindowSize(m_window, &w, &h);
  int x = FingerPixel(finger.x, w), y = FingerPixel(finger.y, h);
  std::vector<TouchGesture::Action> actions;
  if (finger.type == SDL_FINGERDOWN)
    m_touch.Down(finger.fingerId, x, y, SDL_GetTicks(), actions);
  else if (finger.type == SDL_FINGERMOTION)
    m_touch.Move(finger.fingerId, x, y, actions);
  else
    m_touch.Up(finger.fingerId, x, y, actions);
  QueueTouch(actions);
  ShowPressHint();
  return TakeDeviceInput(event);
}

bool SdlDriver::OnPad(const SDL_Event& e, Event& event) {
  if (!m_pads) return false;
  std::vector<Event> made;
  m_pads->Handle(e, made);
  QueuePad(made);
  return TakeDeviceInput(event);
}

bool SdlDriver::TakeDeviceInput(Event& event) {
  if (m_deviceInput.empty()) return false;
  event = m_deviceInput.front();
  m_deviceInput.pop_front();
  return true;
}

// What fingers and pads made, else their ticks: the long press, the pads'
// buttons and sticks.
bool SdlDriver::TickDevices(Event& event) {
  if (m_deviceInput.empty()) {
    std::vector<TouchGesture::Action> actions;
    m_touch.Tick(SDL_GetTicks(), actions);
    QueueTouch(actions);
    ShowPressHint();
    if (PadsListening()) {
      ReadPads();
      MovePointerByPads();
    }
  }
  return TakeDeviceInput(event);
}

// How long a wait may block (`wait` < 0: without limit) before a tick of the
// fingers or the pads is due.
int SdlDriver::DeviceInputStep(int wait) const {
  int step = -1;
  if (std::optional<Uint32> due = m_touch.NextDue(SDL_GetTicks()))
    step = std::max(1, static_cast<int>(static_cast<Sint32>(*due - SDL_GetTicks())));
  if (PadsListening()) {
    int look = m_pads->Moving() ? kPadTickMs : kPadLookMs;
    step = step < 0 ? look : std::min(step, look);
  }
  if (step < 0) return wait;
  return wait < 0 ? step : std::min(wait, step);
}

// The focus went: a finger or a pad lets go of what it held.
void SdlDriver::ReleaseDevices() {
  std::vector<TouchGesture::Action> actions;
  m_touch.Cancel(actions);
  QueueTouch(actions);
  ShowPressHint();
  if (!m_pads) return;
  std::vector<Event> released;
  m_pads->Release(released);
  QueuePad(released);
}

bool SdlDriver::PadsListening() const { return m_pads && m_pads->AnyOpen() && m_reportedFocus == true; }

// Reads the pads (and notices pads plugged in or out); their events are SDL's
// controller and joystick events, taken here so that the display connection
// is not read for them.
void SdlDriver::ReadPads() {
  if (!m_pads) return;
  SDL_GameControllerUpdate();
  SDL_Event e;
  std::vector<Event> made;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) == 1)
    m_pads->Handle(e, made);
  QueuePad(made);
}

// A finger reports where it is as the mouse does, an absolute device's
// place (kept inside a confinement); the system's pointer follows it there
// when it can. Unlike the mouse's reports it is not asked of the X server,
// whose pointer a finger need not have moved.
void SdlDriver::PlaceByFinger(int windowX, int windowY, Event& event) {
  POINT at = m_pointer.SystemPointerAt(
      POINT{ToPicture(windowX - m_view.x, m_width, m_view.w), ToPicture(windowY - m_view.y, m_height, m_view.h)});
  if (std::optional<POINT> behind = m_pointer.SystemPointerBehind()) WarpSystemPointer(*behind);
  event.x = at.x;
  event.y = at.y;
}

void SdlDriver::QueueTouch(const std::vector<TouchGesture::Action>& actions) {
  for (const TouchGesture::Action& action : actions) {
    Event event;
    event.type = action.type;
    event.button = action.button;
    PlaceByFinger(action.x, action.y, event);
    m_deviceInput.push_back(event);
  }
}

// Buttons at the pointer's place; keys as the keyboard's.
void SdlDriver::QueuePad(const std::vector<Event>& events) {
  for (Event event : events) {
    if (event.type == EventType::MouseDown || event.type == EventType::MouseUp) {
      POINT at = PadPointer();
      event.x = at.x;
      event.y = at.y;
    }
    m_deviceInput.push_back(event);
  }
}

// Where the pointer is for a pad: the middle of the picture before anything placed it.
POINT SdlDriver::PadPointer() {
  if (!m_pointer.Known()) m_pointer.WarpTo(POINT{m_width / 2, m_height / 2});
  return m_pointer.Position();
}

// The pad moves the pointer from wherever it is (the mouse may have moved it,
// a confinement held it) as a warp does: the system's pointer follows, and
// its report is the move, or the driver makes the move where it can't.
void SdlDriver::MovePointerByPads() {
  float dx = 0, dy = 0;
  m_pads->Motion(SDL_GetTicks(), dx, dy);
  if (dx == 0 && dy == 0) return;
  POINT from = PadPointer();
  if (std::lround(m_padX) != from.x || std::lround(m_padY) != from.y) {
    m_padX = static_cast<float>(from.x);
    m_padY = static_cast<float>(from.y);
  }
  m_padX = std::clamp(m_padX + dx, 0.0f, static_cast<float>(m_width - 1));
  m_padY = std::clamp(m_padY + dy, 0.0f, static_cast<float>(m_height - 1));
  int x = static_cast<int>(std::lround(m_padX)), y = static_cast<int>(std::lround(m_padY));
  if (x != from.x || y != from.y) WarpMouse(x, y);
}

}  // namespace platform::backend
