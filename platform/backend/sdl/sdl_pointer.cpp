// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer: cursor shapes, warping, confinement and capture, and mouse
// positions mapped from the window to the picture it shows.
#include <algorithm>

#include "platform/backend/sdl/sdl_driver.h"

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

void SdlDriver::WarpMouse(int x, int y) {
  if (!m_window) return;
  // SDL does not warp a pointer held by pointer barriers: lift them meanwhile.
  if (m_confinement) SDL_SetWindowMouseRect(m_window, nullptr);
  SDL_WarpMouseInWindow(m_window, m_view.x + ToView(x, m_width, m_view.w), m_view.y + ToView(y, m_height, m_view.h));
  if (m_confinement) ApplyConfinement();
}

void SdlDriver::ConfineMouse(const RECT* rect) {
  m_confinement.reset();
  if (rect) m_confinement = *rect;
  ApplyConfinement();
}

void SdlDriver::CaptureMouse(bool captured) {
  if (m_initialised) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

// The confinement is kept in picture coordinates and placed again whenever the view moves.
void SdlDriver::ApplyConfinement() {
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
void SdlDriver::OnWindowPlaced() {
  if (!m_confinement || !m_pointerKnown) {
    ApplyConfinement();
    return;
  }
  const RECT& r = *m_confinement;
  WarpMouse(std::clamp(m_pointer.x, r.left, r.right - 1), std::clamp(m_pointer.y, r.top, r.bottom - 1));
}

void SdlDriver::MapPointer(int windowX, int windowY, Event& event) {
  event.x = ToPicture(windowX - m_view.x, m_width, m_view.w);
  event.y = ToPicture(windowY - m_view.y, m_height, m_view.h);
  m_pointer = POINT{event.x, event.y};
  m_pointerKnown = true;
}

}  // namespace platform::backend
