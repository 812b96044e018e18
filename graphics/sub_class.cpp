// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/sub_class.h"

#include "app/assert_failed.h"
#include "app/cursor_mode.h"
#include "screens/screen.h"
#include "screens/sticker_screen.h"

// Puts a procedure of each button kind in front of the windows' own: Attach saves the old
// procedure and maps the window to its object, and the kind's procedure finds that object again to
// forward messages through WindowProc. Sticker buttons keep their look per object, while tabs and
// tools each share one pressed flag on the sticker screen. Forwarded messages go to DefWindowProcA
// when the window has no map entry.
LRESULT CSubclass::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_pOldWndProc) {
    AssertFailed("m_pOldWndProc", "SubClass", 66);
    return 0;
  }
  return CallWindowProcA(m_pOldWndProc, window, message, wParam, lParam);
}

int CSubclass::Attach(HWND target, WNDPROC procedure, Map& map) {
  window = target;
  // SetWindowLongA returns the procedure it replaces. Detach a window before attaching it again,
  // or the kind's own procedure would be saved here and forwarding would never end.
  m_pOldWndProc = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(SetWindowLongA(target, GWL_WNDPROC, procedure)));
  map[target] = this;
  return 1;
}

int CSubclass::Detach(Map& map) {
  // Objects never attached, or already detached, have a null window, so the destructor's call
  // changes nothing for them.
  if (window) {
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOldWndProc));
    map.erase(window);
  }
  window = nullptr;
  m_pOldWndProc = nullptr;
  return 1;
}

namespace {

// Client positions read as unsigned words, so a negative one counts as far
// outside; the width and the height themselves still count as inside.
bool Outside(LPARAM lParam, int width, int height) {
  // With a width of 60, x = 60 is inside and 61 outside, while x = -1 reads as 65535.
  return LOWORD(lParam) > width || HIWORD(lParam) > height;
}

void InvalidateButton(HWND window) { InvalidateRect(window, nullptr, FALSE); }

template <typename Kind>
LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CSubclass* object = Kind::Find(window);
  if (!object) return DefWindowProcA(window, message, wParam, lParam);
  return object->WindowProc(message, wParam, lParam);
}

// WM_SETCURSOR ends here, so the previous procedure cannot set a different pointer.
LRESULT ShowArrow() {
  SetCursor(CursorTable[CursorArrow]);
  return 0;
}

// Tabs and tool buttons keep one pressed flag of the sticker screen.
template <typename Kind>
LRESULT TrackPress(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int32_t& pressed, int width,
                   int height) {
  switch (message) {
    case WM_SETCURSOR:
      return ShowArrow();
    case WM_LBUTTONDOWN:
      pressed = 1;
      InvalidateButton(window);
      break;
    case WM_MOUSEMOVE:
      // Dragging off with the button held lifts the pressed look, and dragging back restores it.
      // Moves without the button leave the flag alone.
      if (wParam & MK_LBUTTON) {
        pressed = Outside(lParam, width, height) ? 0 : 1;
        InvalidateButton(window);
      }
      break;
  }
  return PassOn<Kind>(window, message, wParam, lParam);
}

constexpr int StickerButtonSide = 60;
constexpr int TabWidth = 60;
constexpr int TabHeight = 65;
constexpr int ToolWidth = 64;
constexpr int ToolHeight = 60;

}  // namespace

LRESULT CALLBACK StickerButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR) return ShowArrow();
  // Reports the background as erased, which avoids a flash before the button is drawn.
  if (message == WM_ERASEBKGND) return 1;
  CSubclass* object = CStickerSubclass::Find(window);
  if (!object) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      object->hoverState = 2;
      break;
    case WM_LBUTTONUP:
      object->hoverState = Outside(lParam, StickerButtonSide, StickerButtonSide) ? 0 : 3;
      break;
    case WM_MOUSEMOVE:
      if (Outside(lParam, StickerButtonSide, StickerButtonSide)) {
        // Runs the WM_MOUSELEAVE case below at once, so a move outside the button resets the state
        // just as a real leave does.
        SendMessageA(window, WM_MOUSELEAVE, 0, 0);
      } else if (!object->tracking) {
        // Only the first move after entering sets the hover look; later moves find tracking set
        // and so do not overwrite a pressed state of 2.
        object->hoverState = 1;
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 1};
        // A leave request serves once, which is why WM_MOUSELEAVE clears tracking. If the request
        // fails, tracking stays 0 and the next move tries again.
        object->tracking = TrackMouseEvent(&track);
        InvalidateButton(window);
      }
      break;
    case WM_MOUSELEAVE:
      object->tracking = 0;
      object->hoverState = 0;
      InvalidateButton(window);
      break;
    case WM_DRAWITEM:
      // Drawing is answered here and not forwarded; without a current screen the result is 0.
      if (!currentScreen) return 0;
      return currentScreen->DrawStickerButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam),
                                              static_cast<int32_t>(wParam), object->hoverState);
  }
  return object->WindowProc(message, wParam, lParam);
}

LRESULT CALLBACK TabButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return TrackPress<CTabSubclass>(window, message, wParam, lParam, stickerScreen.tabPressed, TabWidth, TabHeight);
}

// The Quit button is wider, but all eight tool buttons use the same size test.
LRESULT CALLBACK ToolButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return TrackPress<CToolSubclass>(window, message, wParam, lParam, stickerScreen.toolPressed, ToolWidth,
                                   ToolHeight);
}

LRESULT CALLBACK TitleButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR) return ShowArrow();
  return PassOn<CTitleSubclass>(window, message, wParam, lParam);
}
