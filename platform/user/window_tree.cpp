// SPDX-License-Identifier: GPL-3.0-or-later
// The window table, the tree of windows and the geometry questions about it.
#include <algorithm>

#include "platform/common/handle_table.h"
#include "platform/common/never_destroyed.h"
#include "platform/kernel/kernel.h"
#include "platform/user/window.h"
#include "platform/user/window_table.h"

namespace platform::user {

// Holds the window records in a table keyed by handle token, with a separate list of top-level
// handles, and answers questions about ancestry, visibility and position. Records name their
// parents by handle, so the walks up the tree look each parent up afresh and stop when one is
// missing. Child rects are relative to the parent and top-level rects to the screen, which is why
// positions are sums along the walk. GetWindowRect and the point conversions build on those sums.
HandleTable<Window>& WindowTable() {
  static NeverDestroyed<HandleTable<Window>> table{HandleKind::Window};
  return *table;
}

std::vector<HWND>& MutableTopLevelWindows() {
  static NeverDestroyed<std::vector<HWND>> windows;
  return *windows;
}

const std::vector<HWND>& TopLevelWindows() { return MutableTopLevelWindows(); }

Window* FindWindowRecord(HWND hwnd) {
  if (!hwnd) return nullptr;
  return WindowTable().Get(TokenOf(hwnd));
}

Window* ValidWindow(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// Gives the window itself when it is top-level, and null when a parent on the way has no record.
HWND TopLevelOf(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  while (window && window->IsChild()) {
    hwnd = window->parent;
    window = FindWindowRecord(hwnd);
  }
  return window ? hwnd : nullptr;
}

// The style bit must be set at each level up to the top-level window; a missing parent counts as
// not visible.
bool IsReallyVisible(const Window& window) {
  const Window* w = &window;
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->IsChild()) return true;
    w = FindWindowRecord(w->parent);
  }
  return false;
}

// An enabled button inside a disabled parent counts as disabled. A chain that ends at a missing
// parent counts as enabled.
bool IsDisabledThroughAncestors(const Window& window) {
  const Window* w = &window;
  while (w) {
    if (w->style & WS_DISABLED) return true;
    if (!w->IsChild()) return false;
    w = FindWindowRecord(w->parent);
  }
  return false;
}

// Owner links are not followed: an owned top-level window is no descendant of its owner.
bool IsDescendantOrSelf(HWND window, HWND ancestor) {
  while (window) {
    if (window == ancestor) return true;
    Window* w = FindWindowRecord(window);
    if (!w || !w->IsChild()) return false;
    window = w->parent;
  }
  return false;
}

// Stops short of the top-level window, so the result is an offset into its surface. A child at
// (10, 20) inside a child at (100, 50) gives (110, 70).
POINT SurfaceOrigin(const Window& window) {
  POINT origin{0, 0};
  const Window* w = &window;
  while (w && w->IsChild()) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
    w = FindWindowRecord(w->parent);
  }
  return origin;
}

// Adds the top-level rect too: with that window at (5, 5), the same child gives (115, 75).
POINT ScreenOrigin(const Window& window) {
  POINT origin{0, 0};
  const Window* w = &window;
  while (w) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
    if (!w->IsChild()) break;
    w = FindWindowRecord(w->parent);
  }
  return origin;
}

// Windows of this layer draw no frames: the client area is the whole window.
RECT ClientRectOf(const Window& window) { return RECT{0, 0, window.Width(), window.Height()}; }

void WindowSurface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Starts zeroed; the loop then copies the common top left part row by row, since the row lengths
  // differ. From 4 x 3 to 6 x 2, two rows of four pixels survive.
  std::vector<uint32_t> resized(static_cast<size_t>(width) * height, 0);
  int copyWidth = std::min(width, surface.width), copyHeight = std::min(height, surface.height);
  for (int y = 0; y < copyHeight; ++y)
    std::copy_n(&pixels[static_cast<size_t>(y) * surface.width], copyWidth,
                &resized[static_cast<size_t>(y) * width]);
  pixels.swap(resized);
  // The swap brought in a new buffer, so pointers taken from the old one are no longer valid.
  surface.pixels = pixels.empty() ? nullptr : pixels.data();
  surface.width = width;
  surface.height = height;
  surface.pitch = width * 4;
}

}  // namespace platform::user

using namespace platform::user;

BOOL IsWindow(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  return window && IsReallyVisible(*window);
}

HWND GetParent(HWND hwnd) {
  Window* window = ValidWindow(hwnd);
  if (!window) return nullptr;
  return window->IsChild() ? window->parent : window->owner;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* window = ValidWindow(hwnd);
  if (!window || !rect) return FALSE;
  *rect = ClientRectOf(*window);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* window = ValidWindow(hwnd);
  if (!window || !rect) return FALSE;
  POINT origin = ScreenOrigin(*window);
  *rect = RECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* window = ValidWindow(hwnd);
  if (!window || !point) return FALSE;
  POINT origin = ScreenOrigin(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* window = ValidWindow(hwnd);
  if (!window || !point) return FALSE;
  POINT origin = ScreenOrigin(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return kScreenWidth;
    case SM_CYSCREEN: return kScreenHeight;
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

