// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard focus, activation of top-level windows and of the application,
// enabling and disabling.
#include "platform/backend/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/user/remote_window.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

// Tracks which window has the keyboard focus, which top-level window is active and whether the
// application itself is, and sends the messages that go with each change. Activation leads to
// focus: ActivateWindow sends WM_ACTIVATE, whose default handling calls SetFocus. The handlers run
// in the middle of these functions and may destroy windows or move the focus again, so state is
// updated before the messages that depend on it and checked again after them.
HWND focusWindow = nullptr;
// Outlives deactivation, so that the same window can be activated when the application regains the
// focus.
HWND activeWindow = nullptr;
bool appActive = false;

bool Usable(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  return window && !window->destroying;
}

void SendActivateApp(BOOL active) {
  // Works on a list taken beforehand, since handlers may create or destroy windows; each one is
  // checked just before its message.
  std::vector<HWND> tops = TopLevelWindows();
  for (HWND top : tops)
    if (Usable(top)) CallProcedure(top, WM_ACTIVATEAPP, active, 0);
}

void DropFocus() {
  HWND old = focusWindow;
  // Cleared first, so that GetFocus already returns null inside the WM_KILLFOCUS handler.
  focusWindow = nullptr;
  if (Usable(old)) CallProcedure(old, WM_KILLFOCUS, 0, 0);
}

void DeactivateApplication() {
  if (!appActive) return;
  HWND old = activeWindow;
  if (Usable(old)) {
    CallProcedure(old, WM_NCACTIVATE, FALSE, 0);
    CallProcedure(old, WM_ACTIVATE, WA_INACTIVE, 0);
  }
  // Follows the old window's messages, so GetActiveWindow still names that window while it handles
  // them.
  appActive = false;
  SetConfinementActive(false);
  SendActivateApp(FALSE);
  DropFocus();
}

}  // namespace

bool ApplicationActive() { return appActive; }

void ActivateWindow(HWND hwnd, bool byClick) {
  if (!Usable(hwnd)) return;
  if (appActive && activeWindow == hwnd) return;
  // After a deactivation the old window has already had its messages, so none is sent again or
  // named as the one losing activation.
  HWND old = appActive ? activeWindow : nullptr;
  if (old && old != hwnd && Usable(old)) {
    CallProcedure(old, WM_NCACTIVATE, FALSE, 0);
    CallProcedure(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  }
  activeWindow = hwnd;
  if (!appActive) {
    appActive = true;
    SendActivateApp(TRUE);
    SetConfinementActive(true);
  }
  // The handlers above may have destroyed this window or activated another; going on would
  // announce an activation that no longer holds.
  if (!Usable(hwnd) || activeWindow != hwnd) return;
  Window* window = FindWindowRecord(hwnd);
  CallProcedure(hwnd, WM_NCACTIVATE, TRUE, 0);
  CallProcedure(hwnd, WM_ACTIVATE, MAKEWPARAM(byClick ? WA_CLICKACTIVE : WA_ACTIVE, window->minimized ? 1 : 0),
                reinterpret_cast<LPARAM>(old));
}

void OnApplicationFocus(bool gained) {
  if (!gained) {
    DeactivateApplication();
    return;
  }
  if (appActive) return;
  // Prefers the window that was active before, and falls back to the first visible top-level
  // window.
  HWND target = Usable(activeWindow) && IsWindowVisible(activeWindow) ? activeWindow : nullptr;
  if (!target)
    for (HWND top : TopLevelWindows())
      if (Usable(top) && IsWindowVisible(top)) {
        target = top;
        break;
      }
  if (target) ActivateWindow(target, false);
}

// Has to run while the window's record still exists. Focus inside a child goes to its parent; an
// active top-level window hands over to another visible one, and without one the application is
// deactivated.
void DeactivateForDestroy(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) return;
  if (window->IsChild()) {
    if (focusWindow && IsDescendantOrSelf(focusWindow, hwnd)) {
      if (Usable(window->parent))
        SetFocus(window->parent);
      else
        focusWindow = nullptr;
    }
    return;
  }
  if (activeWindow != hwnd) return;
  for (HWND top : TopLevelWindows())
    if (top != hwnd && Usable(top) && IsWindowVisible(top)) {
      ActivateWindow(top, false);
      return;
    }
  DeactivateApplication();
  activeWindow = nullptr;
}

// Clears the references without sending any message.
void ForgetWindowFocus(HWND hwnd) {
  if (focusWindow && IsDescendantOrSelf(focusWindow, hwnd)) focusWindow = nullptr;
  if (activeWindow == hwnd) activeWindow = nullptr;
}

}  // namespace platform::user

using namespace platform::user;

HWND SetFocus(HWND hwnd) {
  if (!hwnd) {
    HWND old = focusWindow;
    DropFocus();
    return old;
  }
  Window* window = ValidWindow(hwnd);
  if (!window) return nullptr;
  if (hwnd == focusWindow) return focusWindow;
  // Walks up to the top-level window: one disabled or minimised window on the way is enough to
  // refuse the focus.
  for (Window* w = window; w;) {
    if ((w->style & WS_DISABLED) || w->minimized) return nullptr;
    if (!w->IsChild()) break;
    w = FindWindowRecord(w->parent);
  }
  HWND top = TopLevelOf(hwnd);
  // A background application does not come to the front by setting its own
  // focus: the window becomes its active one, and the focus goes there when
  // the application is activated again.
  if (!appActive && activeWindow) {
    activeWindow = top;
    return focusWindow;
  }
  if (top != activeWindow || !appActive) {
    ActivateWindow(top, false);
    // Activation ran handlers: the window may be gone, or the default WM_ACTIVATE handling may
    // have focused it already, in which case a second round of messages would be wrong.
    if (!FindWindowRecord(hwnd)) return nullptr;
    if (hwnd == focusWindow) return nullptr;
  }
  HWND old = focusWindow;
  focusWindow = hwnd;
  if (Usable(old)) CallProcedure(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // Skipped when the WM_KILLFOCUS handler moved the focus elsewhere or destroyed the window.
  if (focusWindow == hwnd && Usable(hwnd)) CallProcedure(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return FindWindowRecord(focusWindow) ? focusWindow : nullptr; }

HWND GetActiveWindow() { return appActive && FindWindowRecord(activeWindow) ? activeWindow : nullptr; }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!FindWindowRecord(hwnd)) {
    if (IsRemoteWindowHandle(hwnd)) return RemoteSetForegroundWindow(hwnd);
    ValidWindow(hwnd);
    return FALSE;
  }
  HWND top = TopLevelOf(hwnd);
  platform::backend::CurrentDriver().Raise();
  // A background application comes to the front when the window system gives
  // it the focus, not before: the window is the one activated then.
  if (appActive)
    ActivateWindow(top, false);
  else
    activeWindow = top;
  return TRUE;
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    if (IsRemoteWindowHandle(hwnd)) return RemoteEnableWindow(hwnd, enable);
    ValidWindow(hwnd);
    return FALSE;
  }
  BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable) {
    if (wasDisabled) {
      window->style &= ~WS_DISABLED;
      CallProcedure(hwnd, WM_ENABLE, TRUE, 0);
    }
    return wasDisabled;
  }
  if (wasDisabled) return wasDisabled;
  // Sent while the window is still enabled, so that it can end what it is doing; the default
  // handling releases the mouse capture. The handler may destroy the window, hence the new lookup.
  CallProcedure(hwnd, WM_CANCELMODE, 0, 0);
  if (!(window = FindWindowRecord(hwnd))) return wasDisabled;
  window->style |= WS_DISABLED;
  if (focusWindow == hwnd) SetFocus(nullptr);
  CallProcedure(hwnd, WM_ENABLE, FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* window = ValidWindow(hwnd);
  return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}
