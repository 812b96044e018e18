// SPDX-License-Identifier: GPL-3.0-or-later
// The window layer's records: classes and windows, and the lookups the rest
// of the layer shares. Internal; the program sees only platform/user/user.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/region.h"
#include "platform/user/user.h"

namespace platform::user {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

struct WindowClass {
  std::string name;
  UINT style{0};
  WNDPROC procedure{nullptr};
  int windowExtraBytes{0};
  HINSTANCE instance{nullptr};
  HICON icon{nullptr};
  HCURSOR cursor{nullptr};
  HBRUSH background{nullptr};
  ATOM atom{0};
};

// The pixels of a top-level window; its children draw into it too.
struct WindowSurface {
  std::vector<uint32_t> pixels;
  gdi::Surface surface;
  void Resize(int width, int height);
};

struct Window {
  HWND handle{nullptr};
  const WindowClass* windowClass{nullptr};
  WNDPROC procedure{nullptr};
  DWORD style{0};
  DWORD exStyle{0};
  HWND parent{nullptr};  // children only
  HWND owner{nullptr};   // top-level windows only
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{0, 0, 0, 0};       // parent client coordinates (children) or screen
  HINSTANCE instance{nullptr};
  LONG id{0};
  LONG_PTR userData{0};
  std::vector<LONG> extra;  // cbWndExtra, as LONGs
  std::string text;
  Region update;  // client coordinates
  bool erase{false};
  bool minimized{false};
  bool shownOnce{false};
  bool destroyCalled{false};  // DestroyWindow is running for it
  bool destroying{false};     // past deactivation: hears only WM_DESTROY, WM_NCDESTROY
  // A message box: when it shows before any other window, the display shows
  // it alone, in a small window of its size.
  bool mayHaveDisplayAlone{false};
  std::unique_ptr<WindowSurface> surface;  // top-level windows only

  bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
};

// Lookups; null for a stale or foreign handle.
Window* FindWindowRecord(HWND hwnd);
// As FindWindowRecord, but sets ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* ValidWindow(HWND hwnd);

// Top-level windows in z-order, topmost first.
const std::vector<HWND>& TopLevelWindows();
HWND TopLevelOf(HWND hwnd);
// Visible itself and through every ancestor.
bool IsReallyVisible(const Window& window);
// Disabled itself or through an ancestor.
bool IsDisabledThroughAncestors(const Window& window);
bool IsDescendantOrSelf(HWND window, HWND ancestor);

// Offset of a window's client area from its top-level window's top-left,
// i.e. its origin on the top-level's surface.
POINT SurfaceOrigin(const Window& window);
// Screen position of a window's client area.
POINT ScreenOrigin(const Window& window);
RECT ClientRectOf(const Window& window);

const WindowClass* FindClass(LPCSTR name);

// Calls a window's current procedure (the SendMessage path, same thread).
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Queue and painting services the window code calls.
void RemoveQueuedMessagesFor(HWND hwnd);
void NoteWindowsChangedUnderPointer();
void AddScreenDamage(const RECT& screenRect);
void ForgetWindowInput(HWND hwnd);
void ForgetWindowFocus(HWND hwnd);
void ActivateWindow(HWND hwnd, bool byClick);
void DeactivateForDestroy(HWND hwnd);
void EnsureScreen();
void OnTopLevelShown(Window& window);

}  // namespace platform::user

namespace platform::user {
// Predefined classes ("Button", "#32770") join the table through this, so they
// exist without RegisterClassExA and are found by the same look-up.
ATOM RegisterSystemClass(const WNDCLASSEXA& wcx);
}  // namespace platform::user

namespace platform::user {
// The desktop gave the application the focus or took it away.
void OnApplicationFocus(bool gained);
bool ApplicationActive();
// Confinement of the pointer holds only while the application is active.
void SetConfinementActive(bool active);
}  // namespace platform::user
