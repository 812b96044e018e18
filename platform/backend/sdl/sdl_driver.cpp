// The real driver: one borderless SDL window showing the screen picture,
// scaled with its proportions kept (black bars) when the window is larger.
#include <SDL.h>

#include <algorithm>
#include <atomic>

#include "platform/backend/backend.h"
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
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool OpenScreen(int width, int height) override {
    if (m_window) return true;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    m_initialised = true;
    m_wakeEvent = SDL_RegisterEvents(1);
    m_width = width;
    m_height = height;
    m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!m_window) return false;
    SDL_StopTextInput();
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
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.width, picture.height, 32,
                                                            picture.pitch, SDL_PIXELFORMAT_XRGB8888);
    if (!source) return;
    std::vector<SDL_Rect> rects;
    if (target->w == m_width && target->h == m_height) {
      for (const RECT& r : changed) {
        SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_Rect to = rect;
        SDL_BlitSurface(source, &rect, target, &to);
        rects.push_back(rect);
      }
    } else {
      UpdateScale();
      if (m_needsBars) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        m_needsBars = false;
      }
      SDL_BlitScaled(source, nullptr, target, &m_view);
      rects.push_back(SDL_Rect{0, 0, target->w, target->h});
    }
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
  }

  bool PollEvent(Event& event) override {
    SDL_Event e;
    while (m_window && SDL_PollEvent(&e))
      if (Convert(e, event)) return true;
    return false;
  }

  bool WaitEvent(Event& event, int timeoutMs) override {
    if (!m_window) return false;
    Uint32 start = SDL_GetTicks();
    for (;;) {
      SDL_Event e;
      int remaining = timeoutMs < 0 ? -1 : timeoutMs - static_cast<int>(SDL_GetTicks() - start);
      if (timeoutMs >= 0 && remaining <= 0) return false;
      if (!(remaining < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, remaining))) return false;
      if (Convert(e, event)) return true;
    }
  }

  void Wake() override {
    if (!m_initialised || m_wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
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
    SDL_WarpMouseInWindow(m_window, m_view.x + x * m_view.w / m_width, m_view.y + y * m_view.h / m_height);
  }

  void ConfineMouse(const RECT* rect) override {
    if (!m_window) return;
    if (!rect) {
      SDL_SetWindowMouseRect(m_window, nullptr);
      return;
    }
    SDL_Rect area{m_view.x + rect->left * m_view.w / m_width, m_view.y + rect->top * m_view.h / m_height,
                  (rect->right - rect->left) * m_view.w / m_width, (rect->bottom - rect->top) * m_view.h / m_height};
    SDL_SetWindowMouseRect(m_window, &area);
  }

  void CaptureMouse(bool captured) override {
    if (m_initialised) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
  }

  void Raise() override {
    if (!m_window) return;
    SDL_RaiseWindow(m_window);
    SDL_SetWindowInputFocus(m_window);
  }
  void Minimize() override {
    if (m_window) SDL_MinimizeWindow(m_window);
  }
  void Restore() override {
    if (m_window) SDL_RestoreWindow(m_window);
  }

  bool SetFullscreen(bool fullscreen) override {
    if (!m_window) return false;
    if (fullscreen) {
      SDL_DisplayMode mode{SDL_PIXELFORMAT_UNKNOWN, m_width, m_height, 0, nullptr};
      SDL_DisplayMode closest;
      int display = SDL_GetWindowDisplayIndex(m_window);
      if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &mode, &closest)) SDL_SetWindowDisplayMode(m_window, &closest);
    }
    bool ok = SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0) == 0;
    m_needsBars = true;
    UpdateScale();
    return ok;
  }

  bool IsFullscreen() const override {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
  }

 private:
  void UpdateScale() {
    int w = m_width, h = m_height;
    SDL_GetWindowSize(m_window, &w, &h);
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

  void MapPointer(int windowX, int windowY, Event& event) const {
    event.x = m_view.w > 0 ? (windowX - m_view.x) * m_width / m_view.w : windowX;
    event.y = m_view.h > 0 ? (windowY - m_view.y) * m_height / m_view.h : windowY;
  }

  bool Convert(const SDL_Event& e, Event& event) {
    event = Event{};
    if (e.type == m_wakeEvent) {
      m_wakePending = false;
      event.type = EventType::Wake;
      return true;
    }
    switch (e.type) {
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
      case SDL_QUIT: event.type = EventType::CloseRequest; return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: event.type = EventType::FocusGained; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: event.type = EventType::FocusLost; return true;
          case SDL_WINDOWEVENT_MINIMIZED: event.type = EventType::Minimized; return true;
          case SDL_WINDOWEVENT_RESTORED: event.type = EventType::Restored; return true;
          case SDL_WINDOWEVENT_LEAVE: event.type = EventType::MouseLeftScreen; return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScale();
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
  int m_width{0};
  int m_height{0};
  SDL_Rect m_view{0, 0, 0, 0};
  bool m_needsBars{true};
  NativeCursor* m_current{nullptr};
};

}  // namespace

std::unique_ptr<Driver> CreateSdlDriver() { return std::make_unique<SdlDriver>(); }

}  // namespace platform::backend
