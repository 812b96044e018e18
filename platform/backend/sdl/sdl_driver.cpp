// The real driver: one borderless SDL window showing the screen picture. In
// full screen on a display other than the picture's size the picture is scaled
// with its proportions kept (black bars) and the pointer is mapped back.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "display_connection.h"
#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_video_start.h"
#include "platform/backend/sdl/x11_window_manager.h"
#include "platform/user/user.h"

namespace platform::backend {

struct NativeCursor {
  SDL_Cursor* cursor;
};

namespace {

UINT VirtualKeyOf(const SDL_Keysym& key, bool& extended) {
  extended = false;
  SDL_Keycode sym = key.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<UINT>('A' + (sym - SDLK_a));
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

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

unsigned ModifiersOf(Uint16 mod) {
  unsigned modifiers = 0;
  if (mod & KMOD_SHIFT) modifiers |= kModShift;
  if (mod & KMOD_CTRL) modifiers |= kModControl;
  if (mod & KMOD_ALT) modifiers |= kModAlt;
  if (mod & KMOD_CAPS) modifiers |= kModCapsLock;
  return modifiers;
}

class SdlDriver final : public Driver {
 public:
  ~SdlDriver() override {
    m_scaled.reset();  // before SDL goes
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool OpenScreen(int width, int height, std::string& problem) override {
    if (m_window) return true;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The driver leaves full screen itself when the focus goes (see OnFocusChanged).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL_QUIT then comes only from SDL's handlers of the termination signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!StartSdlVideo(problem)) return false;
    m_initialised = true;
    m_wakeEvent = SDL_RegisterEvents(1);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // the X server's focus changes, as they come
    m_width = width;
    m_height = height;
    m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!m_window) {
      problem = SDL_GetError();
      return false;
    }
    SDL_StopTextInput();
    m_connection.Attach(m_window);
    UpdateScale();
    return true;
  }

  void ResizeScreen(int width, int height) override {
    if (!m_window || (width == m_width && height == m_height)) return;
    m_width = width;
    m_height = height;
    if (!IsFullscreen()) {
      SDL_SetWindowSize(m_window, width, height);
      SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    m_scaled.reset();  // its column table belongs to the old size
    m_needsBars = true;
    UpdateScale();
  }

  void ShowScreen(bool shown) override {
    if (!m_window) return;
    if (shown) {
      SDL_ShowWindow(m_window);
      SDL_RaiseWindow(m_window);
    } else {
      SDL_HideWindow(m_window);
    }
  }

  void SetTitle(const char* title) override {
    if (m_window) SDL_SetWindowTitle(m_window, title);
  }

  void SetDecorated(bool decorated) override {
    if (m_window) SDL_SetWindowBordered(m_window, decorated ? SDL_TRUE : SDL_FALSE);
  }

  void SetIcon(const uint32_t* pixels, int width, int height) override {
    if (!m_window) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
  }

  void Present(const gdi::Surface& picture, const std::vector<RECT>& changed) override {
    if (!m_window) return;
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return;
    SurfacePtr source{SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.width, picture.height, 32,
                                                         picture.pitch, SDL_PIXELFORMAT_XRGB8888)};
    if (!source) return;
    UpdateScale(target->w, target->h);
    std::vector<RECT> parts = changed;
    std::vector<SDL_Rect> rects;
    if (m_needsBars) {
      // A new view: black everywhere around it, and the whole picture again.
      SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
      m_needsBars = false;
      parts.assign(1, RECT{0, 0, m_width, m_height});
      rects.push_back(SDL_Rect{0, 0, target->w, target->h});
    }
    bool scaled = m_view.w != m_width || m_view.h != m_height;
    if (scaled && !EnsureScaledPicture()) parts.clear();
    for (const RECT& r : parts) {
      SDL_Rect from{r.left, r.top, r.right - r.left, r.bottom - r.top};
      if (scaled) {
        from = ScaleArea(picture, r);
        if (from.w <= 0 || from.h <= 0) continue;
      }
      SDL_Rect to{m_view.x + from.x, m_view.y + from.y, from.w, from.h};
      SDL_BlitSurface(scaled ? m_scaled.get() : source.get(), &from, target, &to);
      rects.push_back(to);
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
  }

  bool PollEvent(Event& event) override {
    ComeBackToFullscreen();
    if (!m_window) return false;
    // While a focus change settles, SDL hands it out only from a pump.
    if (m_settlingUntil || m_connection.HasSomethingToRead()) {
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (Convert(e, event)) return true;
      m_connection.NotePumped();
    }
    return SettledFocus(event);
  }

  bool WaitEvent(Event& event, int timeoutMs) override {
    if (!m_window) return false;
    ComeBackToFullscreen();
    Uint32 start = SDL_GetTicks();
    for (;;) {
      if (SettledFocus(event)) return true;
      SDL_Event e;
      int remaining = timeoutMs < 0 ? -1 : timeoutMs - static_cast<int>(SDL_GetTicks() - start);
      if (timeoutMs >= 0 && remaining <= 0) return false;
      int wait = SettlingStep(remaining);
      if (!(wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait))) {
        if (wait < 0) return false;
        continue;
      }
      if (Convert(e, event)) return true;
    }
  }

  void Wake() override {
    if (!m_initialised || m_wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = m_wakeEvent;
    // Not queued (a full queue, a filter): the next Wake must try again.
    if (SDL_PushEvent(&e) != 1) m_wakePending = false;
  }

  NativeCursor* CreateCursor(const uint8_t* data, const uint8_t* mask, int width, int height, int hotX,
                             int hotY) override {
    SDL_Cursor* cursor = SDL_CreateCursor(data, mask, width, height, hotX, hotY);
    return cursor ? new NativeCursor{cursor} : nullptr;
  }

  NativeCursor* CreateSystemCursor(SystemCursor which) override {
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (which) {
      case SystemCursor::Arrow:
      case SystemCursor::Help: id = SDL_SYSTEM_CURSOR_ARROW; break;
      case SystemCursor::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
      case SystemCursor::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
      case SystemCursor::Cross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
      case SystemCursor::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
      case SystemCursor::No: id = SDL_SYSTEM_CURSOR_NO; break;
      case SystemCursor::SizeAll: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    }
    SDL_Cursor* cursor = SDL_CreateSystemCursor(id);
    return cursor ? new NativeCursor{cursor} : nullptr;
  }

  void FreeCursor(NativeCursor* cursor) override {
    if (!cursor) return;
    if (m_current == cursor) SetCursor(nullptr);
    SDL_FreeCursor(cursor->cursor);
    delete cursor;
  }

  void SetCursor(NativeCursor* cursor) override {
    m_current = cursor;
    if (cursor) {
      SDL_SetCursor(cursor->cursor);
      SDL_ShowCursor(SDL_ENABLE);
    } else {
      SDL_ShowCursor(SDL_DISABLE);
    }
  }

  void WarpMouse(int x, int y) override {
    if (!m_window) return;
    // SDL does not warp a pointer held by pointer barriers: lift them meanwhile.
    if (m_confinement) SDL_SetWindowMouseRect(m_window, nullptr);
    SDL_WarpMouseInWindow(m_window, m_view.x + ToView(x, m_width, m_view.w), m_view.y + ToView(y, m_height, m_view.h));
    if (m_confinement) ApplyConfinement();
  }

  void ConfineMouse(const RECT* rect) override {
    m_confinement.reset();
    if (rect) m_confinement = *rect;
    ApplyConfinement();
  }

  void CaptureMouse(bool captured) override {
    if (m_initialised) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
  }

  // A window manager restores, raises and focuses the window when asked as a
  // pager asks; an application's own requests it may refuse, leaving the
  // window minimised. Without one the window does it all itself, but takes the
  // keyboard only where it can be seen.
  void Raise() override {
    if (!m_window || x11::AskWindowManagerToActivate(m_window)) return;
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
    if (x11::CanBeSeen(m_window)) SDL_SetWindowInputFocus(m_window);
  }
  void Minimize() override {
    if (m_window) SDL_MinimizeWindow(m_window);
  }
  void Restore() override {
    if (m_window && !x11::AskWindowManagerToActivate(m_window)) SDL_RestoreWindow(m_window);
  }

  bool SetFullscreen(bool fullscreen) override {
    if (!m_window) return false;
    m_backToFullscreen = false;
    return SwitchFullscreen(fullscreen);
  }

  bool IsFullscreen() const override {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
  }

 private:
  bool SwitchFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return true;
    bool ok = fullscreen ? EnterFullscreen() : LeaveFullscreen();
    KeepSettling();  // a mode change holds SDL's next focus change back
    UpdateScale();
    OnWindowPlaced();
    return ok;
  }

  // A full-screen window gives the display its own mode back and goes to the
  // task bar while another application has the focus, as full-screen programs
  // do. SDL would do it too, but then it comes back to full screen inside
  // restoring the window, before the focus reaches us, and waits there for
  // the window manager; so the driver does it, and comes back once the layer
  // has heard of the focus.
  void OnFocusChanged(bool focused) {
    if (!focused && IsFullscreen()) {
      SwitchFullscreen(false);
      SDL_MinimizeWindow(m_window);
      m_backToFullscreen = true;
    } else if (focused && m_backToFullscreen) {
      m_comeBackNow = true;
    }
  }

  void ComeBackToFullscreen() {
    if (!m_comeBackNow) return;
    m_comeBackNow = false;
    if (m_backToFullscreen) SwitchFullscreen(true);
    m_backToFullscreen = false;
  }

  // SDL's X11 backend holds a focus change back for a moment after a display
  // mode change (SDL makes one itself whenever a full-screen window is hidden
  // or shown) and hands it out only from a later pump; it forgets the mode
  // change only in a pump after that moment, too. A wait that blocks until the
  // X connection has something new would keep both until the next input. So
  // the window system's own focus changes are watched: a gain is handed out
  // at once, and for a while after every change of the window or its focus
  // the wait pumps in short steps.
  static constexpr Uint32 kSettlingMs = 600;
  static constexpr int kSettlingStepMs = 20;

  void KeepSettling() { m_settlingUntil = SDL_GetTicks() + kSettlingMs; }

  // How long the next wait may block: `remaining` (< 0 without limit), cut
  // short while settling.
  int SettlingStep(int remaining) const {
    if (!m_settlingUntil) return remaining;
    int step = std::clamp(static_cast<int>(static_cast<Sint32>(m_settlingUntil - SDL_GetTicks())), 1, kSettlingStepMs);
    return remaining < 0 ? step : std::min(remaining, step);
  }

  // Once settled: a loss the window system told of that SDL never handed out
  // (the focus came and went again while SDL held the gain back).
  bool SettledFocus(Event& event) {
    if (!m_settlingUntil || !SDL_TICKS_PASSED(SDL_GetTicks(), m_settlingUntil)) return false;
    m_settlingUntil = 0;
    return m_windowSystemFocus == false && ReportFocus(false, event);
  }

  // Each change once, whether SDL or the window system told of it first.
  bool ReportFocus(bool focused, Event& event) {
    if (m_reportedFocus == focused) return false;
    m_reportedFocus = focused;
    OnFocusChanged(focused);
    event.type = focused ? EventType::FocusGained : EventType::FocusLost;
    return true;
  }

  // The display mode nearest to the picture's size (a real mode switch where the
  // display has one), covered by the window before asking for full screen: without
  // a window manager nobody else would move or resize it.
  bool EnterFullscreen() {
    SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
    int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, m_width, m_height, 0, nullptr};
    SDL_DisplayMode mode{};
    SDL_Rect bounds{};
    if (!SDL_GetClosestDisplayMode(display, &wanted, &mode) && SDL_GetDesktopDisplayMode(display, &mode) != 0) return false;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
    SDL_SetWindowDisplayMode(m_window, &mode);
    PlaceWindow(bounds.x, bounds.y, mode.w, mode.h);
    if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0) return true;
    PlaceWindow(m_windowedX, m_windowedY, m_width, m_height);
    return false;
  }

  bool LeaveFullscreen() {
    bool ok = SDL_SetWindowFullscreen(m_window, 0) == 0;
    PlaceWindow(m_windowedX, m_windowedY, m_width, m_height);
    return ok;
  }

  // Moves and sizes only what differs: SDL waits for the X server to confirm each change.
  void PlaceWindow(int x, int y, int width, int height) {
    int atX = 0, atY = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_window, &atX, &atY);
    SDL_GetWindowSize(m_window, &w, &h);
    if (atX != x || atY != y) SDL_SetWindowPosition(m_window, x, y);
    if (w != width || h != height) SDL_SetWindowSize(m_window, width, height);
  }

  void UpdateScale() {
    int w = m_width, h = m_height;
    SDL_GetWindowSize(m_window, &w, &h);
    UpdateScale(w, h);
  }

  void UpdateScale(int w, int h) {
    // Keep the picture's proportions: the larger fitting size, centred.
    int viewW = w, viewH = w * m_height / m_width;
    if (viewH > h) {
      viewH = h;
      viewW = h * m_width / m_height;
    }
    SDL_Rect view{(w - viewW) / 2, (h - viewH) / 2, viewW, viewH};
    if (view.x != m_view.x || view.y != m_view.y || view.w != m_view.w || view.h != m_view.h) m_needsBars = true;
    m_view = view;
  }

  // Screen pixel v of the view shows picture pixel v * picture / view (rounded
  // down); ToView gives the first screen pixel showing picture pixel p, so that
  // pointer positions sent to the screen come back unchanged.
  static int ToView(int p, int picture, int view) { return (p * view + picture - 1) / picture; }
  static int ToPicture(int v, int picture, int view) {
    return view > 0 ? std::clamp(v * picture / view, 0, picture - 1) : 0;
  }

  bool EnsureScaledPicture() {
    if (m_scaled && m_scaled->w == m_view.w && m_scaled->h == m_view.h) return true;
    m_scaled.reset(SDL_CreateRGBSurfaceWithFormat(0, m_view.w, m_view.h, 32, SDL_PIXELFORMAT_XRGB8888));
    m_sourceColumn.resize(static_cast<size_t>(m_view.w));
    for (int x = 0; x < m_view.w; ++x) m_sourceColumn[static_cast<size_t>(x)] = ToPicture(x, m_width, m_view.w);
    return m_scaled != nullptr;
  }

  // Scales the picture's area `r` into the scaled picture (nearest neighbour);
  // the part of the scaled picture it became.
  SDL_Rect ScaleArea(const gdi::Surface& picture, const RECT& r) {
    int left = ToView(r.left, m_width, m_view.w), right = ToView(r.right, m_width, m_view.w);
    int top = ToView(r.top, m_height, m_view.h), bottom = ToView(r.bottom, m_height, m_view.h);
    for (int y = top; y < bottom; ++y) {
      const auto* from = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(picture.pixels) +
                                                           static_cast<ptrdiff_t>(ToPicture(y, m_height, m_view.h)) * picture.pitch);
      auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_scaled->pixels) +
                                             static_cast<ptrdiff_t>(y) * m_scaled->pitch);
      for (int x = left; x < right; ++x) to[x] = from[m_sourceColumn[static_cast<size_t>(x)]];
    }
    return SDL_Rect{left, top, right - left, bottom - top};
  }

  // The confinement is kept in picture coordinates and placed again whenever the view moves.
  void ApplyConfinement() {
    if (!m_window) return;
    if (!m_confinement) {
      SDL_SetWindowMouseRect(m_window, nullptr);
      return;
    }
    const RECT& r = *m_confinement;
    int left = ToView(r.left, m_width, m_view.w), top = ToView(r.top, m_height, m_view.h);
    SDL_Rect area{m_view.x + left, m_view.y + top, ToView(r.right, m_width, m_view.w) - left,
                  ToView(r.bottom, m_height, m_view.h) - top};
    SDL_SetWindowMouseRect(m_window, &area);
  }

  // The window moved or changed size: the confinement goes to the view's new
  // place, and a confined pointer with it (pointer barriers stop a pointer
  // left outside them from ever coming in).
  void OnWindowPlaced() {
    if (!m_confinement || !m_pointerKnown) {
      ApplyConfinement();
      return;
    }
    const RECT& r = *m_confinement;
    WarpMouse(std::clamp(m_pointer.x, r.left, r.right - 1), std::clamp(m_pointer.y, r.top, r.bottom - 1));
  }

  void MapPointer(int windowX, int windowY, Event& event) {
    event.x = ToPicture(windowX - m_view.x, m_width, m_view.w);
    event.y = ToPicture(windowY - m_view.y, m_height, m_view.h);
    m_pointer = POINT{event.x, event.y};
    m_pointerKnown = true;
  }

  bool Convert(const SDL_Event& e, Event& event) {
    event = Event{};
    if (e.type == m_wakeEvent) {
      m_wakePending = false;
      event.type = EventType::Wake;
      return true;
    }
    switch (e.type) {
      case SDL_SYSWMEVENT: {
        std::optional<bool> focused = x11::FocusChangeOf(e.syswm.msg);
        if (!focused) return false;
        KeepSettling();
        m_windowSystemFocus = focused;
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
      case SDL_QUIT: event.type = EventType::SessionEnd; return true;
      case SDL_WINDOWEVENT:
        KeepSettling();
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: return ReportFocus(true, event);
          case SDL_WINDOWEVENT_FOCUS_LOST: return ReportFocus(false, event);
          case SDL_WINDOWEVENT_MINIMIZED: event.type = EventType::Minimized; return true;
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

  bool m_initialised{false};
  SDL_Window* m_window{nullptr};
  Uint32 m_wakeEvent{0};
  std::atomic<bool> m_wakePending{false};
  Uint32 m_settlingUntil{0};  // SDL ticks; 0 while nothing settles
  std::optional<bool> m_windowSystemFocus;  // as the last focus change of the window system left it
  std::optional<bool> m_reportedFocus;      // as the last FocusGained or FocusLost said
  bool m_backToFullscreen{false};  // left full screen when the focus went
  bool m_comeBackNow{false};       // the focus came back and the layer has heard of it
  int m_width{0};
  int m_height{0};
  SDL_Rect m_view{0, 0, 0, 0};  // where the picture lies in the window
  bool m_needsBars{true};
  SurfacePtr m_scaled;  // the picture at the view's size, when that differs
  std::vector<int> m_sourceColumn;  // picture column of each column of m_scaled
  std::optional<RECT> m_confinement;
  POINT m_pointer{0, 0};  // where the last mouse event was, on the picture
  bool m_pointerKnown{false};
  int m_windowedX{0};
  int m_windowedY{0};
  NativeCursor* m_current{nullptr};
  DisplayConnection m_connection;
};

}  // namespace

std::unique_ptr<Driver> CreateSdlDriver() { return std::make_unique<SdlDriver>(); }

}  // namespace platform::backend
