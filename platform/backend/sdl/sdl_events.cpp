// SPDX-License-Identifier: GPL-3.0-or-later
// Events and keys: SDL's events as the driver's, with Win32 virtual-key codes,
// and the focus changes SDL holds back around display mode changes.
#include <algorithm>
#include <optional>

#include "platform/backend/sdl/letter_keys.h"
#include "platform/backend/sdl/sdl_driver.h"
#include "platform/backend/sdl/x11_window_manager.h"
#include "platform/key_codes.h"

namespace platform::backend {
namespace {

UINT VirtualKeyOf(const SDL_Keysym& key, bool& extended) {
  extended = false;
  SDL_Keycode sym = key.sym;
  if (UINT letter = LetterVirtualKey(sym, key.scancode)) return letter;
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<UINT>('0' + (sym - SDLK_0));
  SDL_Scancode code = key.scancode;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return VK_F1 + (code - SDL_SCANCODE_F1);
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
  switch (code) {
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_KP_ENTER: extended = true; return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_PAGEUP: extended = true; return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: extended = true; return VK_NEXT;
    case SDL_SCANCODE_END: extended = true; return VK_END;
    case SDL_SCANCODE_HOME: extended = true; return VK_HOME;
    case SDL_SCANCODE_LEFT: extended = true; return VK_LEFT;
    case SDL_SCANCODE_UP: extended = true; return VK_UP;
    case SDL_SCANCODE_RIGHT: extended = true; return VK_RIGHT;
    case SDL_SCANCODE_DOWN: extended = true; return VK_DOWN;
    case SDL_SCANCODE_INSERT: extended = true; return VK_INSERT;
    case SDL_SCANCODE_DELETE: extended = true; return VK_DELETE;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL: return VK_CONTROL;
    case SDL_SCANCODE_RCTRL: extended = true; return VK_CONTROL;
    case SDL_SCANCODE_LALT: return VK_MENU;
    case SDL_SCANCODE_RALT: extended = true; return VK_MENU;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: extended = true; return VK_DIVIDE;
    default: return 0;
  }
}

unsigned ModifiersOf(Uint16 mod) {
  unsigned modifiers = 0;
  if (mod & KMOD_SHIFT) modifiers |= kModShift;
  if (mod & KMOD_CTRL) modifiers |= kModControl;
  if (mod & KMOD_ALT) modifiers |= kModAlt;
  if (mod & KMOD_CAPS) modifiers |= kModCapsLock;
  return modifiers;
}

// SDL's X11 backend holds a focus change back for a moment after a display
// mode change (SDL makes one itself whenever a full-screen window is hidden
// or shown) and hands it out only from a later pump; it forgets the mode
// change only in a pump after that moment, too. A wait that blocks until the
// X connection has something new would keep both until the next input. So
// the window system's own focus changes are watched: a gain is handed out
// at once, and for a while after every change of the window or its focus
// the wait pumps in short steps.
constexpr Uint32 kSettlingMs = 600;
constexpr int kSettlingStepMs = 20;

// How soon the release of a new keyboard's key is looked for: SDL drops it
// and so wakes no wait for it.
constexpr int kNewKeyboardStepMs = 20;

}  // namespace

bool SdlDriver::PollEvent(Event& event) {
  CarryOutFocusChange();
  if (!m_window) return false;
  if (TakeWarpedMove(event) || TakeDeviceInput(event)) return true;
  // While a focus change settles, SDL hands it out only from a pump.
  if (m_settlingUntil || m_connection.HasSomethingToRead()) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (Convert(e, event)) return true;
    m_connection.NotePumped();
    QueueNewKeyboardKeys();
    ReadPads();
  }
  // After the pump, so that the system's report of a pad's last warp comes first.
  return TickDevices(event) || SettledFocus(event);
}

bool SdlDriver::WaitEvent(Event& event, int timeoutMs) {
  if (!m_window) return false;
  CarryOutFocusChange();
  if (TakeWarpedMove(event)) return true;
  Uint32 start = SDL_GetTicks();
  for (;;) {
    if (SettledFocus(event) || TickDevices(event)) return true;
    SDL_Event e;
    int remaining = timeoutMs < 0 ? -1 : timeoutMs - static_cast<int>(SDL_GetTicks() - start);
    if (timeoutMs >= 0 && remaining <= 0) return false;
    int wait = NewKeyboardStep(DeviceInputStep(SettlingStep(remaining)));
    const bool got = wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait);
    QueueNewKeyboardKeys();
    if (!got) {
      if (wait < 0) return false;
      continue;
    }
    if (Convert(e, event)) return true;
  }
}

void SdlDriver::Wake() {
  if (!m_initialised || m_wakePending.exchange(true)) return;
  SDL_Event e{};
  e.type = m_wakeEvent;
  // Not queued (a full queue, a filter): the next Wake must try again.
  if (SDL_PushEvent(&e) != 1) m_wakePending = false;
}

void SdlDriver::KeepSettling() { m_settlingUntil = SDL_GetTicks() + kSettlingMs; }

// How long the next wait may block: `remaining` (< 0 without limit), cut
// short while settling.
int SdlDriver::SettlingStep(int remaining) const {
  if (!m_settlingUntil) return remaining;
  int step = std::clamp(static_cast<int>(static_cast<Sint32>(m_settlingUntil - SDL_GetTicks())), 1, kSettlingStepMs);
  return remaining < 0 ? step : std::min(remaining, step);
}

// Once settled: a loss the window system told of that SDL never handed out
// (the focus came and went again while SDL held the gain back).
bool SdlDriver::SettledFocus(Event& event) {
  if (!m_settlingUntil || !SDL_TICKS_PASSED(SDL_GetTicks(), m_settlingUntil)) return false;
  m_settlingUntil = 0;
  return m_windowSystemFocus == false && ReportFocus(false, event);
}

// Each change once, whether SDL or the window system told of it first.
bool SdlDriver::ReportFocus(bool focused, Event& event) {
  if (m_reportedFocus == focused) return false;
  m_reportedFocus = focused;
  OnFocusChanged(focused);
  if (!focused) ReleaseDevices();
  event.type = focused ? EventType::FocusGained : EventType::FocusLost;
  return true;
}

// Keystrokes SDL lost (wayland_new_keyboard.h), queued as the devices' input.
void SdlDriver::QueueNewKeyboardKeys() {
  for (SDL_Scancode scancode : m_newKeyboard.TakeKeystrokes()) {
    const SDL_Keysym key{scancode, SDL_GetKeyFromScancode(scancode), static_cast<Uint16>(SDL_GetModState()), 0};
    Event event{};
    event.virtualKey = VirtualKeyOf(key, event.extendedKey);
    if (!event.virtualKey) continue;
    event.modifiers = ModifiersOf(key.mod);
    event.type = EventType::KeyDown;
    m_deviceInput.push_back(event);
    event.type = EventType::KeyUp;
    m_deviceInput.push_back(event);
  }
}

int SdlDriver::NewKeyboardStep(int wait) const {
  if (!m_newKeyboard.Holding()) return wait;
  return wait < 0 ? kNewKeyboardStepMs : std::min(wait, kNewKeyboardStepMs);
}

// A click on the window while it is left for another application (a window
// manager that does not minimise, as weston's, leaves it in view, small)
// brings it back to full screen and is nothing more, as a click on a
// minimised window's button in a task bar: what it was aimed at is somewhere
// else once the picture fills the screen again. The switch back pumps first,
// so that each press made before it is known by its time.
bool SdlDriver::ClickBringsBack(const SDL_MouseButtonEvent& button) {
  const Uint32 mask = SDL_BUTTON(button.button);
  if (button.state == SDL_PRESSED) {
    const bool beforeReturn = m_returnedAt && static_cast<Sint32>(button.timestamp - *m_returnedAt) <= 0;
    if (!m_backToFullscreen && !beforeReturn) return false;
    m_bringingBack |= mask;
    return true;
  }
  if (!(m_bringingBack & mask)) return false;
  m_bringingBack &= ~mask;
  return true;
}

// The move a warp the system did not carry out would have made.
bool SdlDriver::TakeWarpedMove(Event& event) {
  if (!m_warpedMove) return false;
  event = Event{};
  event.type = EventType::MouseMove;
  event.x = m_warpedMove->x;
  event.y = m_warpedMove->y;
  event.modifiers = ModifiersOf(SDL_GetModState());
  m_warpedMove.reset();
  return true;
}

bool SdlDriver::Convert(const SDL_Event& e, Event& event) {
  event = Event{};
  if (e.type == m_wakeEvent) {
    m_wakePending = false;
    event.type = EventType::Wake;
    return true;
  }
  switch (e.type) {
    case SDL_SYSWMEVENT: {
      m_missedKeys.Note(e.syswm.msg, m_window);
      std::optional<bool> focused = x11::FocusChangeOf(e.syswm.msg);
      if (!focused) return false;
      KeepSettling();
      m_windowSystemFocus = focused;
      OnWindowSystemFocus(*focused);
      return *focused && ReportFocus(true, event);
    }
    case SDL_MOUSEMOTION:
      event.type = EventType::MouseMove;
      MapPointer(e.motion.x, e.motion.y, event);
      event.modifiers = ModifiersOf(SDL_GetModState());
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        event.button = MouseButton::Left;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        event.button = MouseButton::Right;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        event.button = MouseButton::Middle;
      else
        return false;
      if (ClickBringsBack(e.button)) return false;
      event.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
      MapPointer(e.button.x, e.button.y, event);
      event.modifiers = ModifiersOf(SDL_GetModState());
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event.virtualKey = VirtualKeyOf(e.key.keysym, event.extendedKey);
      if (!event.virtualKey) return false;
      event.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
      event.repeat = e.key.repeat != 0;
      event.modifiers = ModifiersOf(e.key.keysym.mod);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return OnFinger(e.tfinger, event);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return OnPad(e, event);
    case SDL_QUIT: event.type = EventType::SessionEnd; return true;
    case SDL_WINDOWEVENT:
      KeepSettling();
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: return ReportFocus(true, event);
        case SDL_WINDOWEVENT_FOCUS_LOST: return ReportFocus(false, event);
        case SDL_WINDOWEVENT_MINIMIZED:
          m_minimiseAsked = false;
          event.type = EventType::Minimized;
          return true;
        case SDL_WINDOWEVENT_RESTORED: event.type = EventType::Restored; return true;
        case SDL_WINDOWEVENT_CLOSE: event.type = EventType::CloseRequest; return true;
        case SDL_WINDOWEVENT_LEAVE: event.type = EventType::MouseLeftScreen; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScale();
          OnWindowPlaced();
          event.type = EventType::Exposed;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: event.type = EventType::Exposed; return true;
        default: return false;
      }
    default: return false;
  }
}

}  // namespace platform::backend
