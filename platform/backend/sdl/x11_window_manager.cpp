// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/x11_window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::backend::x11 {
namespace {

struct NativeWindow {
  Display* display;
  Window window;
};

std::optional<NativeWindow> NativeOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks the version before it fills in the rest, so this has to come before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return NativeWindow{info.info.x11.display, info.info.x11.window};
}

// Xlib ends the process on an X error by default; a window manager's check
// window may be gone by the time it is read.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : m_display{display} {
    // Errors arrive asynchronously; this round trip delivers those of earlier requests to the old
    // handler, so the trap doesn't count them.
    XSync(m_display, False);
    failed = false;
    m_previous = XSetErrorHandler(&Note);
  }
  ~ErrorTrap() {
    // Errors of requests made under the trap must arrive while Note is still installed, or the old
    // handler would get them.
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  bool Failed() {
    // Waits until the server has answered every request so far; without it an error could still be
    // on its way.
    XSync(m_display, False);
    return failed;
  }

 private:
  static int Note(Display*, XErrorEvent*) {
    failed = true;
    return 0;
  }
  // Static because an Xlib error handler gets no user pointer. Traps therefore can't be nested: an
  // inner one would reset the outer one's result.
  static inline bool failed = false;
  Display* m_display;
  int (*m_previous)(Display*, XErrorEvent*){nullptr};
};

Atom AtomNamed(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The first `most` items of a property of 32-bit items of `type`; none where
// the window has no such property. Xlib hands 32-bit items over as longs.
std::vector<unsigned long> ItemsOf(Display* display, Window window, Atom property, Atom type, long most) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format, &count, &after,
                         &data) == Success &&
      actualType == type && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

Window WindowProperty(Display* display, Window window, Atom property) {
  std::vector<unsigned long> items = ItemsOf(display, window, property, XA_WINDOW, 1);
  return items.size() == 1 ? static_cast<Window>(items[0]) : None;
}

bool Supports(Display* display, Window root, Atom feature) {
  std::vector<unsigned long> atoms = ItemsOf(display, root, AtomNamed(display, "_NET_SUPPORTED"), XA_ATOM, 4096);
  return std::find(atoms.begin(), atoms.end(), feature) != atoms.end();
}

// An EWMH window manager names a check window of its own on the root, and the
// check window names itself; a manager that died leaves the root's note behind.
bool WindowManagerRuns(Display* display, Window root) {
  Atom check = AtomNamed(display, "_NET_SUPPORTING_WM_CHECK");
  Window manager = WindowProperty(display, root, check);
  if (manager == None) return false;
  // The root is always there, but the check window may be gone, so the trap starts just before
  // that window is read.
  ErrorTrap trap{display};
  Window named = WindowProperty(display, manager, check);
  return !trap.Failed() && named == manager && Supports(display, root, AtomNamed(display, "_NET_ACTIVE_WINDOW"));
}

struct StampKey {
  Window window;
  Atom property;
};

// Runs inside XCheckIfEvent with the event queue in use, so it must not call Xlib itself.
Bool IsStampReply(Display*, XEvent* event, XPointer key) {
  const auto* wanted = reinterpret_cast<const StampKey*>(key);
  return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
         event->xproperty.atom == wanted->property;
}

// The X server's time now: the stamp of a property change of our own window.
// Window managers weigh an activation request by its time.
Time ServerTime(Display* display, Window window) {
  XWindowAttributes attributes{};
  // Without PropertyChangeMask no PropertyNotify would come, and the loop below would wait its
  // full time for nothing.
  if (!XGetWindowAttributes(display, window, &attributes) || !(attributes.your_event_mask & PropertyChangeMask))
    return CurrentTime;
  StampKey key{window, AtomNamed(display, "_GUMLEAF_TIME_STAMP")};
  unsigned char nothing = 0;
  // Appending zero bytes leaves the property's value alone but still makes the server send a
  // PropertyNotify with its time.
  XChangeProperty(display, window, key.property, XA_STRING, 8, PropModeAppend, &nothing, 0);
  XEvent event;
  // At most 20 polls of 50 ms, so a silent server holds the caller up for about a second.
  // XCheckIfEvent flushes the request and takes out the matching event alone; the others stay
  // queued for SDL.
  for (int waited = 0; waited < 1000; waited += 50) {
    if (XCheckIfEvent(display, &event, &IsStampReply, reinterpret_cast<XPointer>(&key))) return event.xproperty.time;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 50);
  }
  return CurrentTime;
}

// A window the window manager has is in WM_STATE's normal or iconic state
// (an iconic one is unmapped); without the property it is withdrawn.
bool ManagedByWindowManager(Display* display, Window window) {
  Atom wmState = AtomNamed(display, "WM_STATE");
  std::vector<unsigned long> state = ItemsOf(display, window, wmState, wmState, 1);
  return state.size() == 1 && state[0] != WithdrawnState;
}

// `wanted` in or out of a withdrawn window's _NET_WM_STATE, the rest as it was.
void SetOwnState(Display* display, Window window, Atom wanted, bool on) {
  Atom property = AtomNamed(display, "_NET_WM_STATE");
  std::vector<Atom> states;
  for (unsigned long atom : ItemsOf(display, window, property, XA_ATOM, 64))
    if (atom != wanted) states.push_back(static_cast<Atom>(atom));
  if (on) states.push_back(wanted);
  XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void AskForStates(Display* display, Window root, Window window, bool add, Atom first, Atom second) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = AtomNamed(display, "_NET_WM_STATE");
  request.xclient.format = 32;
  request.xclient.data.l[0] = add ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
  request.xclient.data.l[1] = static_cast<long>(first);
  request.xclient.data.l[2] = static_cast<long>(second);
  request.xclient.data.l[3] = 1;  // the request comes from an application
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

// SDL gives a window that may not be resized its size as both its least and
// its greatest.
void SetSizeLimits(Display* display, Window window, std::optional<SDL_Point> size) {
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long supplied = 0;
  XGetWMNormalHints(display, window, hints, &supplied);
  if (size) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = size->x;
    hints->min_height = hints->max_height = size->y;
  } else {
    hints->flags &= ~(PMinSize | PMaxSize);
  }
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
}

}  // namespace

// An empty result means no news about focus, which callers must keep apart from false, the loss of
// it.
std::optional<bool> FocusChangeOf(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& event = message->msg.x11.event;
  if (event.type != FocusIn && event.type != FocusOut) return std::nullopt;
  // Grabs come and go with global hot keys; a child's or the pointer's focus
  // leaves the window's own as it was.
  const XFocusChangeEvent& focus = event.xfocus;
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab || focus.detail == NotifyInferior ||
      focus.detail == NotifyPointer)
    return std::nullopt;
  return event.type == FocusIn;
}

bool AskWindowManagerToActivate(SDL_Window* window) {
  std::optional<NativeWindow> native = NativeOf(window);
  if (!native) return false;
  Display* display = native->display;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, native->window, &attributes)) return false;
  if (!WindowManagerRuns(display, attributes.root)) return false;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = native->window;
  request.xclient.message_type = AtomNamed(display, "_NET_ACTIVE_WINDOW");
  request.xclient.format = 32;
  request.xclient.data.l[0] = 2;  // the request comes from a pager
  // This is CurrentTime when no stamp could be had.
  request.xclient.data.l[1] = static_cast<long>(ServerTime(display, native->window));
  request.xclient.data.l[2] = None;
  // The manager selects these events on the root window, which is how a message about our window
  // reaches it.
  XSendEvent(display, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  // True means the request was sent, not that the manager has acted on it.
  return true;
}

bool AskToPlace(SDL_Window* window, const SDL_Rect& place) {
  std::optional<NativeWindow> native = NativeOf(window);
  if (!native) return false;
  XMoveResizeWindow(native->display, native->window, place.x, place.y, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  XFlush(native->display);
  return true;
}

bool AskForFullscreen(SDL_Window* window, bool fullscreen, SDL_Point windowedSize) {
  std::optional<NativeWindow> native = NativeOf(window);
  if (!native) return false;
  Display* display = native->display;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, native->window, &attributes)) return false;
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE))
    SetSizeLimits(display, native->window, fullscreen ? std::nullopt : std::optional<SDL_Point>{windowedSize});
  Atom fullscreenState = AtomNamed(display, "_NET_WM_STATE_FULLSCREEN");
  if (attributes.map_state != IsUnmapped || ManagedByWindowManager(display, native->window)) {
    AskForStates(display, attributes.root, native->window, fullscreen, fullscreenState, None);
    // Some window managers mark a full-screen window maximised as well; it comes back as it was.
    if (!fullscreen)
      AskForStates(display, attributes.root, native->window, false,
                   AtomNamed(display, "_NET_WM_STATE_MAXIMIZED_VERT"),
                   AtomNamed(display, "_NET_WM_STATE_MAXIMIZED_HORZ"));
  } else {
    SetOwnState(display, native->window, fullscreenState, fullscreen);
  }
  XSync(display, False);
  return true;
}

bool CanBeSeen(SDL_Window* window) {
  if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) return false;
  std::optional<NativeWindow> native = NativeOf(window);
  if (!native) return true;
  XWindowAttributes attributes{};
  // A failed query counts as not visible.
  return XGetWindowAttributes(native->display, native->window, &attributes) && attributes.map_state == IsViewable;
}

std::optional<SDL_Rect> PlaceOf(SDL_Window* window) {
  std::optional<NativeWindow> native = NativeOf(window);
  if (!native) return std::nullopt;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(native->display, native->window, &attributes)) return std::nullopt;
  int x = 0, y = 0;
  Window child = None;
  if (!XTranslateCoordinates(native->display, native->window, attributes.root, 0, 0, &x, &y, &child))
    return std::nullopt;
  return SDL_Rect{x, y, attributes.width, attributes.height};
}

bool AwaitPlace(SDL_Window* window, const SDL_Rect& place, int timeoutMs) {
  constexpr int kStepMs = 2;
  for (int waited = 0;; waited += kStepMs) {
    std::optional<SDL_Rect> now = PlaceOf(window);
    if (!now) return false;
    if (now->x == place.x && now->y == place.y && now->w == place.w && now->h == place.h) return true;
    if (waited >= timeoutMs) return false;
    poll(nullptr, 0, kStepMs);
  }
}

std::optional<SDL_Point> PointerInWindow(SDL_Window* window) {
  std::optional<NativeWindow> native = NativeOf(window);
  if (!native) return std::nullopt;
  Window root = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(native->display, native->window, &root, &child, &rootX, &rootY, &x, &y, &buttons))
    return std::nullopt;
  return SDL_Point{x, y};
}

// Xwayland names its outputs XWAYLAND0, XWAYLAND1, ...
bool IsXwayland(SDL_Window* window) {
  std::optional<NativeWindow> native = NativeOf(window);
  if (!native) return false;
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(native->display, &eventBase, &errorBase)) return false;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(native->display, DefaultRootWindow(native->display));
  if (!resources) return false;
  bool xwayland = false;
  for (int i = 0; i < resources->noutput && !xwayland; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(native->display, resources, resources->outputs[i]);
    if (!output) continue;
    xwayland = output->name && std::strncmp(output->name, "XWAYLAND", 8) == 0;
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(resources);
  return xwayland;
}

}  // namespace platform::backend::x11
