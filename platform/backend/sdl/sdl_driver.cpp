// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL driver's window and display: the screen window, presenting the
// picture (scaled in full screen), full screen and back, and the window
// manager's part in raising and restoring.
#include "platform/backend/sdl/sdl_driver.h"

#include <cstddef>
#include <cstring>

#include "platform/backend/sdl/sdl_video_start.h"
#include "platform/backend/sdl/x11_window_manager.h"

namespace platform::backend {
namespace {

// At most as long as SDL would wait for a window manager to place the window.
constexpr int kWindowManagerMs = 100;

}  // namespace

SdlDriver::~SdlDriver() {
  EnableGamePads(false);
  m_scaled.reset();  // before SDL goes
  m_hintBacking.reset();
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlDriver::OpenScreen(int width, int height, std::string& problem) {
  if (m_window) return true;
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The driver leaves full screen itself when the focus goes (see OnFocusChanged).
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL_QUIT then comes only from SDL's handlers of the termination signals.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Fingers are read as fingers (sdl_input_devices.cpp), not as SDL's mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (!StartSdlVideo(problem)) return false;
  m_initialised = true;
  // X11 has a window surface of its own in shared memory; Wayland has none,
  // and SDL gives it one (through a renderer's texture) only where allowed.
  if (!std::strcmp(SDL_GetCurrentVideoDriver(), "x11")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  m_wakeEvent = SDL_RegisterEvents(1);
  if (m_padsWanted) StartGamePads();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // the X server's focus changes, as they come
  m_width = width;
  m_height = height;
  m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!m_window) {
    problem = SDL_GetError();
    return false;
  }
  // Xwayland's compositors show the first frames in full screen better
  // after SDL's wait (mutter's left bars that were not black).
  m_fullscreenAskedByDriver = !std::strcmp(SDL_GetCurrentVideoDriver(), "x11") && !x11::IsXwayland(m_window);
  SDL_StopTextInput();
  m_warpsReachSystem = WarpsReachSystemPointer();
  m_pointer.SetWarpsReachSystem(m_warpsReachSystem);
  m_connection.Attach(m_window);
  m_newKeyboard.Attach(m_window);
  UpdateScale();
  return true;
}

void SdlDriver::ResizeScreen(int width, int height) {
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

void SdlDriver::ShowScreen(bool shown) {
  if (!m_window) return;
  if (shown) {
    // A window manager forgets the state of a window that was hidden.
    if (m_fullscreenAskedByDriver && m_fullscreen) AskForFullscreen(true);
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
  } else {
    SDL_HideWindow(m_window);
  }
}

void SdlDriver::SetTitle(const char* title) {
  if (m_window) SDL_SetWindowTitle(m_window, title);
}

// As SDL has it: a full-screen window keeps its frame as it was.
void SdlDriver::SetDecorated(bool decorated) {
  if (m_window && !IsFullscreen()) SDL_SetWindowBordered(m_window, decorated ? SDL_TRUE : SDL_FALSE);
}

void SdlDriver::SetIcon(const uint32_t* pixels, int width, int height) {
  if (!m_window) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(m_window, icon);
  SDL_FreeSurface(icon);
}

void SdlDriver::Present(const gdi::Surface& picture, const std::vector<RECT>& changed) {
  if (!m_window) return;
  SDL_Surface* target = SDL_GetWindowSurface(m_window);
  if (!target) return;
  SurfacePtr source{SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.width, picture.height, 32,
                                                       picture.pitch, SDL_PIXELFORMAT_XRGB8888)};
  if (!source) return;
  UpdateScale(target->w, target->h);
  std::vector<RECT> parts = changed;
  std::vector<SDL_Rect> rects;
  ErasePressHint(target, rects);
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
  DrawPressHint(target, rects);
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
}

// A window manager restores, raises and focuses the window when asked as a
// pager asks; an application's own requests it may refuse, leaving the
// window minimised. Without one the window does it all itself, but takes the
// keyboard only where it can be seen.
void SdlDriver::Raise() {
  if (!m_window || x11::AskWindowManagerToActivate(m_window)) return;
  if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m_window);
  SDL_RaiseWindow(m_window);
  if (x11::CanBeSeen(m_window)) SDL_SetWindowInputFocus(m_window);
}

void SdlDriver::Minimize() {
  if (m_window) SDL_MinimizeWindow(m_window);
}

void SdlDriver::Restore() {
  if (m_window && !x11::AskWindowManagerToActivate(m_window)) SDL_RestoreWindow(m_window);
}

bool SdlDriver::SetFullscreen(bool fullscreen) {
  if (!m_window) return false;
  m_backToFullscreen = m_leaveNow = m_comeBackNow = false;  // the program's own choice wins
  return SwitchFullscreen(fullscreen);
}

bool SdlDriver::IsFullscreen() const {
  if (!m_window) return false;
  if (m_fullscreenAskedByDriver) return m_fullscreen;
  return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlDriver::SwitchFullscreen(bool fullscreen) {
  if (fullscreen == IsFullscreen()) return true;
  bool ok = fullscreen ? EnterFullscreen() : LeaveFullscreen();
  KeepSettling();  // window managers move the focus about while a window goes full screen
  UpdateScale();
  OnWindowPlaced();
  return ok;
}

// A full-screen window goes to the task bar while another application has
// the focus, as full-screen programs do, and comes back to full screen with
// the focus. SDL would do it too, but then it comes back to full screen
// inside restoring the window, before the focus reaches us, and waits there
// for the window manager; so the driver does it, after the layer has heard
// of the change: leaving full screen waits for the window manager too, and
// the application hears of the loss at once.
void SdlDriver::OnFocusChanged(bool focused) {
  if (!focused) {
    m_comeBackNow = false;
    if (IsFullscreen()) m_leaveNow = m_backToFullscreen = true;
  } else if (m_backToFullscreen) {
    m_leaveNow = false;
    m_comeBackNow = true;
  }
}

// The window manager may give the focus back (the other window closed)
// before it carries out the minimise asked for the loss, and then minimise
// the window that has the focus: it is asked for the window back, after the
// minimise, as a task bar would.
void SdlDriver::OnWindowSystemFocus(bool focused) {
  if (!focused || !m_minimiseAsked) return;
  m_minimiseAsked = false;
  Restore();
}

void SdlDriver::CarryOutFocusChange() {
  if (m_leaveNow) {
    m_leaveNow = false;
    SwitchFullscreen(false);
    // Not again where the focus went because the window was minimised.
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) {
      SDL_MinimizeWindow(m_window);
      m_minimiseAsked = true;
    }
  }
  if (!m_comeBackNow) return;
  m_comeBackNow = false;
  if (m_backToFullscreen) {
    // What the window system told of until now happened on the window as it was left.
    SDL_PumpEvents();
    m_returnedAt = SDL_GetTicks();
    SwitchFullscreen(true);
  }
  m_backToFullscreen = false;
}

// Full screen is the desktop's own mode: the display is never switched (a
// killed program leaves the desktop as it was, and no other window moves),
// and the picture is scaled into the window with its proportions kept. The
// window covers the display before asking: without a window manager nobody
// else would move or resize it.
bool SdlDriver::EnterFullscreen() {
  SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
  int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  PlaceWindow(bounds.x, bounds.y, bounds.w, bounds.h);
  if (!AskForFullscreen(true)) {
    PlaceWindow(m_windowedX, m_windowedY, m_width, m_height);
    return false;
  }
  if (m_fullscreenAskedByDriver) {
    // The first picture in full screen goes to the window in its new place:
    // a window manager moves a mapped window there within a few milliseconds.
    x11::AwaitPlace(m_window, bounds, kWindowManagerMs);
    SDL_PumpEvents();
    TellSdlOfMove(SDL_Point{bounds.x, bounds.y});
  }
  return true;
}

// SDL hears of a move from the X server only to a place other than the last
// it was told of, and before the first it compares with 0,0: the first move
// of a window to the display's corner (into full screen without a window
// manager) goes unheard, and pointer confinement would be placed where the
// window was. Once the X server has the window there, SDL's own move finds
// it in place and returns at once.
void SdlDriver::TellSdlOfMove(SDL_Point to) {
  std::optional<SDL_Rect> place = x11::PlaceOf(m_window);
  if (!place || place->x != to.x || place->y != to.y) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(m_window, &x, &y);
  if (x != to.x || y != to.y) SDL_SetWindowPosition(m_window, to.x, to.y);
}

bool SdlDriver::LeaveFullscreen() {
  bool ok = AskForFullscreen(false);
  PlaceWindow(m_windowedX, m_windowedY, m_width, m_height);
  return ok;
}

// On a real X server the driver asks the window manager itself. SDL's call waits up to
// 100 ms for the window to move twice and change its size, which a window
// already covering the display never does (without a window manager, or
// under one that leaves it where it is), and meanwhile no focus change is
// heard; and SDL waits so again, whichever order it is asked in, once a
// full-screen window is mapped. So SDL's own flag stays windowed there and
// the driver keeps the state; SDL hears of the new size from the X server.
// Entering waits only while the window is not yet over the display.
bool SdlDriver::AskForFullscreen(bool fullscreen) {
  if (!m_fullscreenAskedByDriver)
    return SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  if (!x11::AskForFullscreen(m_window, fullscreen, SDL_Point{m_width, m_height})) return false;
  m_fullscreen = fullscreen;
  return true;
}

// On X11 the place is asked for without waiting: SDL's own calls wait for the
// window system to confirm each change, up to 100 ms where a window manager
// changes nothing, and meanwhile no focus change is heard. Elsewhere they ask
// only what differs.
void SdlDriver::PlaceWindow(int x, int y, int width, int height) {
  if (x11::AskToPlace(m_window, SDL_Rect{x, y, width, height})) return;
  int atX = 0, atY = 0, w = 0, h = 0;
  SDL_GetWindowPosition(m_window, &atX, &atY);
  SDL_GetWindowSize(m_window, &w, &h);
  if (atX != x || atY != y) SDL_SetWindowPosition(m_window, x, y);
  if (w != width || h != height) SDL_SetWindowSize(m_window, width, height);
}

void SdlDriver::UpdateScale() {
  int w = m_width, h = m_height;
  SDL_GetWindowSize(m_window, &w, &h);
  UpdateScale(w, h);
}

void SdlDriver::UpdateScale(int w, int h) {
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

bool SdlDriver::EnsureScaledPicture() {
  if (m_scaled && m_scaled->w == m_view.w && m_scaled->h == m_view.h) return true;
  m_scaled.reset(SDL_CreateRGBSurfaceWithFormat(0, m_view.w, m_view.h, 32, SDL_PIXELFORMAT_XRGB8888));
  m_sourceColumn.resize(static_cast<size_t>(m_view.w));
  for (int x = 0; x < m_view.w; ++x) m_sourceColumn[static_cast<size_t>(x)] = ToPicture(x, m_width, m_view.w);
  return m_scaled != nullptr;
}

// Scales the picture's area `r` into the scaled picture (nearest neighbour);
// the part of the scaled picture it became.
SDL_Rect SdlDriver::ScaleArea(const gdi::Surface& picture, const RECT& r) {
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

std::unique_ptr<Driver> CreateSdlDriver() { return std::make_unique<SdlDriver>(); }

}  // namespace platform::backend
