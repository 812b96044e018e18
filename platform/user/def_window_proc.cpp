// SPDX-License-Identifier: GPL-3.0-or-later
// The default handling of messages that window procedures pass on.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/window.h"

namespace platform::user {

// Delivers messages straight to a window's procedure and supplies the default answers for those a
// procedure passes on. Several defaults produce further messages, to the same window, its parent
// or its top-level window, so one call can run a chain of procedures. Those may destroy the
// window, so a record found earlier must not be used after such a call without looking it up
// again.
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowRecord(hwnd);
  if (!window || !window->procedure) return 0;
  return window->procedure(hwnd, message, wParam, lParam);
}

}  // namespace platform::user

using namespace platform::user;

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The name may be an integer resource id in place of a pointer, which must not be read as a
      // string.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) window->text = cs->lpszName;
      return TRUE;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair marks the window as painted; without it WM_PAINT would keep
      // coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = window->windowClass->background;
      if (!brush) return 0;
      RECT client = ClientRectOf(*window);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
      // The system colours of controls: black text on the button face.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(192, 192, 192));
      return reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
    }
    case WM_SETCURSOR: {
      // Parents are asked first, up to the top-level window, and a nonzero answer from one keeps
      // the child from setting the class cursor.
      if (window->IsChild() && CallProcedure(window->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      Window* under = FindWindowRecord(reinterpret_cast<HWND>(wParam));
      if (static_cast<short>(LOWORD(lParam)) == HTCLIENT && under && under->windowClass->cursor)
        SetCursor(under->windowClass->cursor);
      return FALSE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if (window->IsChild()) {
        LRESULT answer = SendMessageA(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (answer) return answer;
      }
      return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & SWP_NOMOVE)) CallProcedure(hwnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
      // The WM_MOVE handler may have destroyed the window.
      if (!(pos->flags & SWP_NOSIZE) && FindWindowRecord(hwnd))
        CallProcedure(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(pos->cx, pos->cy));
      return 0;
    }
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCACTIVATE: return TRUE;
    case WM_SYSKEYDOWN:
      // Bit 29 is set while ALT is held, which separates ALT+F4 from other system keys.
      if ((lParam & (1 << 29)) && wParam == VK_F4)
        SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are for the system's use: 0xF063 still means SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETTEXT:
      window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      // The size includes the terminator: with room for 5, "Window" is copied as "Wind" and 4 is
      // returned. A size of 0 is turned away above, as the subtraction would wrap.
      size_t count = std::min(window->text.size(), static_cast<size_t>(wParam) - 1);
      char* buffer = reinterpret_cast<char*>(lParam);
      window->text.copy(buffer, count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    default: return 0;
  }
}
