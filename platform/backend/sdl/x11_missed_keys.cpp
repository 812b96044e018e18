/*
 * Keeps a set of the keycodes that are down, fed by each key event and keymap the window system
 * reports, and spots a release whose press was never seen. For such a release it sends the window
 * a press and a release, which come back through Note as ordinary events.
 */
#include "platform/backend/sdl/x11_missed_keys.h"

#include <X11/Xlib.h>

namespace platform::backend::x11 {
namespace {

void SendKey(Display* display, Window window, int type, unsigned keycode, unsigned state) {
  XEvent key{};
  key.xkey.type = type;
  key.xkey.display = display;
  key.xkey.window = window;
  key.xkey.root = DefaultRootWindow(display);
  key.xkey.time = CurrentTime;
  key.xkey.keycode = keycode;
  key.xkey.state = state;
  key.xkey.same_screen = True;
  XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
}

}  // namespace

void MissedKeyPresses::Note(const SDL_SysWMmsg* message, SDL_Window* window) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message->msg.x11.event;
  // The keymap replaces the whole set; keycode 38 is bit 6 of byte 4.
  if (event.type == KeymapNotify) {
    // Keycodes 8 to 255; the vector's first byte stands for none.
    for (unsigned keycode = 8; keycode < 256; ++keycode)
      m_down.set(keycode, (event.xkeymap.key_vector[keycode / 8] >> (keycode % 8)) & 1);
    return;
  }
  if (event.type != KeyPress && event.type != KeyRelease) return;
  const unsigned keycode = event.xkey.keycode & 0xff;
  // Read before the event overwrites it.
  const bool wasDown = m_down.test(keycode);
  m_down.set(keycode, event.type == KeyPress);
  // Sent events are marked send_event, so a synthetic release can't set off another keystroke.
  if (event.type == KeyPress || wasDown || event.xkey.send_event) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // The whole keystroke, now that it is over, behind whatever else is queued.
  SendKey(info.info.x11.display, info.info.x11.window, KeyPress, keycode, event.xkey.state);
  SendKey(info.info.x11.display, info.info.x11.window, KeyRelease, keycode, event.xkey.state);
  XFlush(info.info.x11.display);
}

}  // namespace platform::backend::x11
