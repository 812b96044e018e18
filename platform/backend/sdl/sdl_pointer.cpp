// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer: cursor shapes, warping, confinement and capture, and mouse
// positions mapped from the window to the picture it shows. Where the pointer
// is delivered is the pointer state's to say (platform/backend/sdl/pointer_state.h).
#include <algorithm>
#include <cstring>

#include "platform/backend/sdl/sdl_driver.h"
#include "platform/backend/sdl/x11_window_manager.h"

namespace platform::backend {

NativeCursor* SdlDriver::CreateCursor(const uint8_t* data, const uint8_t* mask, int width, int height, int hotX,
                                      int hotY) {
  SDL_Cursor* cursor = SDL_CreateCursor(data, mask, width, height, hotX, hotY);
  return cursor ? new NativeCursor{cursor} : nullptr;
}

NativeCursor* SdlDriver::CreateSystemCursor(SystemCursor which) {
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

void SdlDriver::FreeCursor(NativeCursor* cursor) {
  if (!cursor) return;
  if (m_current == cursor) SetCursor(nullptr);
  SDL_FreeCursor(cursor->cursor);
  delete cursor;
}

void SdlDriver::SetCursor(NativeCursor* cursor) {
  m_current = cursor;
  if (cursor) {
    SDL_SetCursor(cursor->cursor);
    SDL_ShowCursor(SDL_ENABLE);
  } else {
    SDL_ShowCursor(SDL_DISABLE);
  }
}

// Where the system carries a warp out, its own motion event follows; where
// it does not, the driver hands out the move itself.
void SdlDriver::WarpMouse(int x, int y) {
  if (!m_window) return;
  POINT at = m_pointer.WarpTo(POINT{x, y});
  if (m_warpsReachSystem)
    WarpSystemPointer(at);
  else
    m_warpedMove = at;
}

void SdlDriver::ConfineMouse(const RECT* rect) {
  m_pointer.Confine(rect);
  ApplyConfinement();
}

void SdlDriver::CaptureMouse(bool captured) {
  m_pointer.SetCaptured(captured);
  if (m_initialised) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

// X11 carries warps out; Xwayland and Wayland leave the compositor's pointer where it is.
bool SdlDriver::WarpsReachSystemPointer() const {
  const char* video = SDL_GetCurrentVideoDriver();
  return video && !std::strcmp(video, "x11") && !x11::IsXwayland(m_window);
}

void SdlDriver::WarpSystemPointer(POINT at) {
  // SDL does not warp a pointer held by pointer barriers: lift them meanwhile.
  bool confined = m_pointer.Confinement().has_value();
  if (confined) SDL_SetWindowMouseRect(m_window, nullptr);
  SDL_Point target{m_view.x + ToView(at.x, m_width, m_view.w), m_view.y + ToView(at.y, m_height, m_view.h)};
  SDL_WarpMouseInWindow(m_window, target.x, target.y);
  m_unreportedWarp = target;
  if (confined) ApplyConfinement();
}

// The confinement is kept in picture coordinates and placed again whenever the view moves.
void SdlDriver::ApplyConfinement() {
  if (!m_window) return;
  const std::optional<RECT>& confinement = m_pointer.Confinement();
  if (!confinement) {
    SDL_SetWindowMouseRect(m_window, nullptr);
    return;
  }
  const RECT& r = *confinement;
  int left = ToView(r.left, m_width, m_view.w), top = ToView(r.top, m_height, m_view.h);
  SDL_Rect area{m_view.x + left, m_view.y + top, ToView(r.right, m_width, m_view.w) - left,
                ToView(r.bottom, m_height, m_view.h) - top};
  SDL_SetWindowMouseRect(m_window, &area);
}

// The window moved or changed size: the confinement goes to the view's new
// place, and a confined pointer with it (pointer barriers stop a pointer
// left outside them from ever coming in).
void SdlDriver::OnWindowPlaced() {
  ApplyConfinement();
  if (m_pointer.Confinement() && m_pointer.Known()) WarpMouse(m_pointer.Position().x, m_pointer.Position().y);
}

// A position the system reported, as the pointer state delivers it; where
// the confinement pulled it in, the system pointer follows when it can.
// SDL reports a confined pointer already clamped into its rectangle, where
// an absolute jump has taken the X pointer past its barriers: the X server
// says where the pointer really is. It is asked, too, while a warp has not
// been reported: reports of where the pointer was before the warp may still
// come (a pad warps it every tick), and they must not take it back there.
void SdlDriver::MapPointer(int windowX, int windowY, Event& event) {
  if (m_unreportedWarp && windowX == m_unreportedWarp->x && windowY == m_unreportedWarp->y) m_unreportedWarp.reset();
  if (m_pointer.Confinement() || m_unreportedWarp)
    if (std::optional<SDL_Point> real = x11::PointerInWindow(m_window)) {
      windowX = real->x;
      windowY = real->y;
      // Somewhere else: the pointer moved after the warp, whose report
      // there may never be (a warp to where the pointer was makes none).
      if (m_unreportedWarp && (real->x != m_unreportedWarp->x || real->y != m_unreportedWarp->y))
        m_unreportedWarp.reset();
    }
  POINT system{ToPicture(windowX - m_view.x, m_width, m_view.w), ToPicture(windowY - m_view.y, m_height, m_view.h)};
  POINT at = m_pointer.SystemPointerAt(system);
  if (std::optional<POINT> behind = m_pointer.SystemPointerBehind()) WarpSystemPointer(*behind);
  event.x = at.x;
  event.y = at.y;
}

}  // namespace platform::backend
