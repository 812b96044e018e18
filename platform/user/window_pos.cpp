// SPDX-License-Identifier: GPL-3.0-or-later
// Showing, hiding, moving and sizing windows.
#include "platform/backend/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_queue.h"
#include "platform/user/remote_window.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

// SetWindowPos does the work here: it lets the window procedure adjust the request, updates the
// record, queues repainting, hands activation on and then reports the final geometry. MoveWindow
// and ShowWindow reduce to it, the latter adding the show, size and move messages around it. Since
// CallProcedure runs window code that may destroy the window, the record is looked up again by
// handle before further use. A child's old area is repainted by its parent, while a top-level
// window's becomes screen damage.
bool Activates(int cmd) {
  return cmd != SW_HIDE && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA && cmd != SW_SHOWMINNOACTIVE &&
         cmd != SW_MINIMIZE && cmd != SW_SHOWMINIMIZED;
}

// A null newRect means the window is gone from view, so the whole old area counts. For a child
// moved from x 0..100 to 20..120 at the same height, subtracting leaves the strip 0..20 for the
// parent to redraw. The rectangles go to the parent unchanged because a child's rect is already in
// its parent's client coordinates.
void InvalidateUncovered(const Window& window, const RECT& oldRect, const RECT* newRect) {
  if (window.IsChild()) {
    Region uncovered{oldRect};
    if (newRect) uncovered.Subtract(*newRect);
    for (const RECT& r : uncovered.Rects()) InvalidateRect(window.parent, &r, TRUE);
  } else {
    AddScreenDamage(oldRect);
  }
}

// Hiding the active window hands the activation on, as the desktop would.
void ActivateAnotherThan(HWND hidden) {
  if (GetActiveWindow() != hidden) return;
  Window* window = FindWindowRecord(hidden);
  HWND next = nullptr;
  // A visible owner comes first, otherwise the first other visible window in list order. With
  // neither, activation stays as it is.
  if (window && window->owner && IsWindowVisible(window->owner)) {
    next = window->owner;
  } else {
    for (HWND top : TopLevelWindows())
      if (top != hidden && IsWindowVisible(top)) {
        next = top;
        break;
      }
  }
  if (next) ActivateWindow(next, false);
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* window = ValidWindow(hwnd);
  if (!window) return FALSE;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  // Ignored arguments are replaced before the message, so the procedure sees real numbers and the
  // comparison below finds no change unless the procedure edits them.
  if (flags & SWP_NOMOVE) {
    pos.x = window->rect.left;
    pos.y = window->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = window->Width();
    pos.cy = window->Height();
  }
  CallProcedure(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!(window = FindWindowRecord(hwnd))) return FALSE;
  if (pos.cx < 0) pos.cx = 0;
  if (pos.cy < 0) pos.cy = 0;

  bool moved = pos.x != window->rect.left || pos.y != window->rect.top;
  bool sized = pos.cx != window->Width() || pos.cy != window->Height();
  bool visible = (window->style & WS_VISIBLE) != 0;
  bool show = (flags & SWP_SHOWWINDOW) && !visible;
  bool hide = (flags & SWP_HIDEWINDOW) && visible;
  // Showing a visible window or hiding a hidden one without a change of geometry ends here, with
  // no WM_WINDOWPOSCHANGED and no repainting.
  if (!moved && !sized && !show && !hide) return TRUE;

  RECT oldRect = window->rect;
  window->rect = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  if (sized && window->surface) window->surface->Resize(pos.cx, pos.cy);
  if (show) {
    window->style |= WS_VISIBLE;
    NoteWindowsMayBePaintable();
  }
  if (hide) window->style &= ~WS_VISIBLE;
  bool redraw = !(flags & SWP_NOREDRAW);

  if (hide) {
    InvalidateUncovered(*window, oldRect, nullptr);
  } else if (show) {
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!window->IsChild()) AddScreenDamage(window->rect);
    if (moved || sized) InvalidateUncovered(*window, oldRect, &window->rect);
  } else if (visible && redraw) {
    InvalidateRect(hwnd, nullptr, TRUE);
    InvalidateUncovered(*window, oldRect, &window->rect);
    if (!window->IsChild()) AddScreenDamage(window->rect);
  }

  if (show && !window->IsChild()) {
    OnTopLevelShown(*window);
    if (!(flags & SWP_NOACTIVATE)) ActivateWindow(hwnd, false);
    // Activation can run window code, hence the new lookup. A window destroyed there still returns
    // TRUE, as the change had been applied.
    if (!(window = FindWindowRecord(hwnd))) return TRUE;
  }
  if (hide && !window->IsChild()) {
    ActivateAnotherThan(hwnd);
    if (!(window = FindWindowRecord(hwnd))) return TRUE;
  }

  // The closing message carries what really happened: flags for what did not change, and the
  // geometry now in the record, which may differ from the request.
  if (!moved) pos.flags |= SWP_NOMOVE;
  if (!sized) pos.flags |= SWP_NOSIZE;
  pos.x = window->rect.left;
  pos.y = window->rect.top;
  pos.cx = window->Width();
  pos.cy = window->Height();
  CallProcedure(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  NoteWindowsChangedUnderPointer();
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before the call, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    if (IsRemoteWindowHandle(hwnd)) return RemoteShowWindow(hwnd, cmd);
    // Called for its side effect of setting ERROR_INVALID_WINDOW_HANDLE, since FALSE alone could
    // also mean that the window was hidden before.
    ValidWindow(hwnd);
    return FALSE;
  }
  BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
  bool topLevel = !window->IsChild();

  if (cmd == SW_HIDE) {
    if (!wasVisible) return FALSE;
    CallProcedure(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!FindWindowRecord(hwnd)) return wasVisible;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return wasVisible;
  }

  bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
  if (cmd == SW_RESTORE && window->minimized) {
    window->minimized = false;
    if (topLevel) platform::backend::CurrentDriver().Restore();
    CallProcedure(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->Width(), window->Height()));
    if (!(window = FindWindowRecord(hwnd))) return wasVisible;
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  if (!wasVisible) {
    CallProcedure(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!FindWindowRecord(hwnd)) return wasVisible;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (Activates(cmd) ? 0 : SWP_NOACTIVATE));
  } else if (topLevel && Activates(cmd)) {
    ActivateWindow(hwnd, false);
  }
  if (!(window = FindWindowRecord(hwnd))) return wasVisible;

  if (!window->shownOnce) {
    // Set before the messages, so that a nested ShowWindow from a handler does not send them
    // again.
    window->shownOnce = true;
    CallProcedure(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->Width(), window->Height()));
    if (!(window = FindWindowRecord(hwnd))) return wasVisible;
    CallProcedure(hwnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    if (!(window = FindWindowRecord(hwnd))) return wasVisible;
  }
  // Minimizing leaves WS_VISIBLE and the rect alone; a hidden window is therefore shown first,
  // further up, and then marked.
  if (minimize && !window->minimized) {
    window->minimized = true;
    if (topLevel) platform::backend::CurrentDriver().Minimize();
    CallProcedure(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  }
  return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    if (IsRemoteWindowHandle(hwnd)) return RemoteIsIconic(hwnd);
    ValidWindow(hwnd);
    return FALSE;
  }
  return window->minimized ? TRUE : FALSE;
}
