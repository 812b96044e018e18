// SPDX-License-Identifier: GPL-3.0-or-later
// Creating and destroying windows, with the messages and their order that
// window procedures rely on.
#include <algorithm>

#include "platform/kernel/kernel.h"
#include "platform/user/window.h"
#include "platform/user/window_table.h"

namespace platform::user {
namespace {

bool IsOverlapped(DWORD style) { return (style & (WS_CHILD | WS_POPUP)) == 0; }

// Takes the handle out of the one list that holds it. The choice rests on the present style and
// parent.
void Unlink(Window& window) {
  if (window.IsChild()) {
    if (Window* parent = FindWindowRecord(window.parent)) std::erase(parent->children, window.handle);
  } else {
    std::erase(MutableTopLevelWindows(), window.handle);
  }
}

// WM_NCDESTROY, then the record goes.
void FinalRelease(HWND hwnd) {
  CallProcedure(hwnd, WM_NCDESTROY, 0, 0);
  // Looked up again, because the procedure may have changed the windows while it handled
  // WM_NCDESTROY.
  if (Window* window = FindWindowRecord(hwnd)) Unlink(*window);
  RemoveQueuedMessagesFor(hwnd);
  // Last, since unlinking needs the record and the procedure needs a valid handle up to here.
  WindowTable().Remove(TokenOf(hwnd));
}

void SendDestroyTopDown(HWND hwnd) {
  CallProcedure(hwnd, WM_DESTROY, 0, 0);
  Window* window = FindWindowRecord(hwnd);
  if (!window) return;
  // A copy, because a child's procedure may destroy siblings and so change the parent's list
  // during the loop; the look-up in the loop skips those already gone.
  std::vector<HWND> children = window->children;
  for (HWND child : children)
    if (FindWindowRecord(child)) SendDestroyTopDown(child);
}

// Releases the deepest windows first, so a parent's record outlives those of its children. The
// list is copied because each FinalRelease erases an entry from the original.
void SendNcDestroyBottomUp(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) return;
  std::vector<HWND> children = window->children;
  for (HWND child : children) SendNcDestroyBottomUp(child);
  FinalRelease(hwnd);
}

// Marks the whole subtree before WM_DESTROY goes to the first window, so that a child is already
// restricted while its parent handles the message.
void MarkDestroying(Window& window) {
  window.destroying = true;
  for (HWND child : window.children)
    if (Window* c = FindWindowRecord(child)) MarkDestroying(*c);
}

}  // namespace
}  // namespace platform::user

using namespace platform;
using namespace platform::user;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  const WindowClass* cls = FindClass(className);
  if (!cls) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  Window* parentWindow = nullptr;
  if (parent) {
    parentWindow = ValidWindow(parent);
    if (!parentWindow) return nullptr;
  } else if (child) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!child && parent) parent = TopLevelOf(parent);  // the owner of a top-level window is top-level

  if (IsOverlapped(style)) {
    // A default x sets y to zero as well, whatever the caller gave for y.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
      width = kScreenWidth;
      height = kScreenHeight;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    // Popups and children get an empty size by default, where an overlapped window gets the full
    // screen.
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  EnsureScreen();

  auto record = std::make_unique<Window>();
  record->windowClass = cls;
  record->procedure = cls->procedure;
  record->style = style & ~WS_VISIBLE;  // set by the ShowWindow at the end
  record->exStyle = exStyle;
  // Negative sizes become empty: x = 10 with width = -5 gives left and right both 10, so right
  // does not fall below left.
  record->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  record->instance = instance;
  // Rounds up to whole LONGs: 10 bytes give (10 + 3) / 4 = 3 slots, and 0 bytes give none.
  record->extra.assign((static_cast<size_t>(cls->windowExtraBytes) + 3) / 4, 0);
  if (child) {
    record->parent = parent;
    // For a child the menu argument carries the control id.
    record->id = static_cast<LONG>(reinterpret_cast<uintptr_t>(menu));
  } else {
    record->owner = parent;
    record->surface = std::make_unique<WindowSurface>();
    record->surface->Resize(record->Width(), record->Height());
  }
  // The table takes over the record, so from here on it is reached through its handle.
  uint32_t token = WindowTable().Add(std::move(record));
  if (token == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HWND hwnd = HandleOf<HWND>(token);
  // The handle exists only after the table has issued the token, so it is filled in now, before
  // the first message can go out.
  Window* window = FindWindowRecord(hwnd);
  window->handle = hwnd;
  if (child)
    parentWindow->children.push_back(hwnd);  // below the existing siblings
  else
    MutableTopLevelWindows().insert(MutableTopLevelWindows().begin(), hwnd);

  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style & ~WS_VISIBLE),
                   windowName, className, exStyle};

  // Other styles skip this message, so for them WM_NCCREATE is the first.
  if ((style & WS_THICKFRAME) || IsOverlapped(style)) {
    MINMAXINFO info{};
    info.ptMaxSize = POINT{kScreenWidth, kScreenHeight};
    info.ptMaxTrackSize = POINT{kScreenWidth, kScreenHeight};
    CallProcedure(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  }
  // Any procedure call may destroy the window, so its record is looked up again after each one; a
  // pointer from before the call may dangle.
  if (!FindWindowRecord(hwnd)) return nullptr;
  if (!CallProcedure(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (FindWindowRecord(hwnd)) FinalRelease(hwnd);
    return nullptr;
  }
  if (!FindWindowRecord(hwnd)) return nullptr;
  RECT calc = FindWindowRecord(hwnd)->rect;
  CallProcedure(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
  if (!FindWindowRecord(hwnd)) return nullptr;
  if (CallProcedure(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // A refused window hears only WM_NCDESTROY; its children go with it.
    if (Window* refused = FindWindowRecord(hwnd)) {
      // The same marking as in DestroyWindow, but without WM_DESTROY; input and focus are then
      // dropped while the record still exists.
      MarkDestroying(*refused);
      ForgetWindowInput(hwnd);
      ForgetWindowFocus(hwnd);
      SendNcDestroyBottomUp(hwnd);
    }
    return nullptr;
  }
  window = FindWindowRecord(hwnd);
  if (!window) return nullptr;

  if (!IsOverlapped(style)) {
    window->shownOnce = true;  // overlapped windows hear these at their first ShowWindow
    CallProcedure(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->Width(), window->Height()));
    if (!(window = FindWindowRecord(hwnd))) return nullptr;
    CallProcedure(hwnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    if (!(window = FindWindowRecord(hwnd))) return nullptr;
  }
  // Runs after WM_CREATE and sets the full 1024 by 768 whatever size the caller gave. Children are
  // left out.
  if ((style & WS_MAXIMIZE) && !child) {
    SetWindowPos(hwnd, nullptr, 0, 0, kScreenWidth, kScreenHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    CallProcedure(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(kScreenWidth, kScreenHeight));
    if (!(window = FindWindowRecord(hwnd))) return nullptr;
  }
  // The parent hears of the child only once WM_CREATE has accepted it.
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
    CallProcedure(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, window->id), reinterpret_cast<LPARAM>(hwnd));
    if (!FindWindowRecord(hwnd)) return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  // ShowWindow can run the procedure too, so the handle is returned only if the window is still
  // there.
  return FindWindowRecord(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* window = ValidWindow(hwnd);
  if (!window) return FALSE;
  // A procedure may call DestroyWindow again from a teardown message; without this test the
  // messages would be sent twice.
  if (window->destroyCalled) return TRUE;
  window->destroyCalled = true;

  if (!window->IsChild()) {
    // Collected first, because each destruction changes the top-level list that the loop walks.
    // Owned windows go before their owner.
    std::vector<HWND> owned;
    for (HWND top : TopLevelWindows())
      if (Window* w = FindWindowRecord(top); w && w->owner == hwnd) owned.push_back(top);
    for (HWND top : owned) DestroyWindow(top);
  }
  window = FindWindowRecord(hwnd);
  if (!window) return TRUE;
  if (window->IsChild() && !(window->exStyle & WS_EX_NOPARENTNOTIFY)) {
    CallProcedure(window->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, window->id),
                  reinterpret_cast<LPARAM>(hwnd));
    if (!(window = FindWindowRecord(hwnd))) return TRUE;
  }
  if (window->style & WS_VISIBLE) {
    bool child = window->IsChild();
    if (child) CallProcedure(hwnd, WM_SHOWWINDOW, FALSE, 0);
    // The zeros for position and size are ignored thanks to SWP_NOMOVE and SWP_NOSIZE; this call
    // only hides the window.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(window = FindWindowRecord(hwnd))) return TRUE;
  }
  // Must come before MarkDestroying: a marked window hears only WM_DESTROY and WM_NCDESTROY, so
  // messages about losing activation would no longer reach it.
  DeactivateForDestroy(hwnd);
  ForgetWindowInput(hwnd);
  if (!(window = FindWindowRecord(hwnd))) return TRUE;
  MarkDestroying(*window);
  SendDestroyTopDown(hwnd);
  // Between the two passes: procedures have heard WM_DESTROY, and the handle is still valid.
  ForgetWindowFocus(hwnd);
  SendNcDestroyBottomUp(hwnd);
  // After the records are gone, so the window now under the pointer can be worked out without
  // them.
  NoteWindowsChangedUnderPointer();
  return TRUE;
}
