// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse input: which window a mouse event reaches, in its client coordinates;
// capture, leave tracking, double clicks, pointer position and confinement.
#include "platform/user/mouse_input.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/backend/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_queue.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

using backend::EventType;
using backend::MouseButton;

// In milliseconds, on the GetTickCount clock; a second press exactly 500 after the first still
// counts.
constexpr DWORD kDoubleClickTime = 500;

// The pointer and the buttons change as driver events arrive, in TrackPointer. The last press and
// lastPointerWindow follow when a message leaves the queue, in CompleteMouseRemoval, so the
// pointer may be ahead of the message being handled.
struct MouseState {
  POINT pointer{0, 0};
  // Until this is set, the pointer's (0, 0) is a placeholder and must not count as lying over a
  // window.
  bool pointerKnown{false};
  bool pointerOffScreen{false};
  WORD buttons{0};
  // May name a window that is gone, so readers check it with FindWindowRecord.
  HWND capture{nullptr};
  // Kept while the application is inactive. ClipCursor stores it with ordered corners, inside the
  // screen and not empty, which Clamp relies on.
  std::optional<RECT> clip;
  bool confinementActive{false};
  // One window at a time waits for WM_MOUSELEAVE.
  HWND tracked{nullptr};
  HWND lastPointerWindow{nullptr};
  bool windowsChanged{false};
  bool captureReleased{false};
  HWND lastDownWindow{nullptr};
  UINT lastDownMessage{0};
  DWORD lastDownTime{0};
  POINT lastDownPoint{0, 0};
};

MouseState& State() {
  static MouseState state;
  return state;
}

WORD ButtonFlag(MouseButton button) {
  switch (button) {
    case MouseButton::Left: return MK_LBUTTON;
    case MouseButton::Right: return MK_RBUTTON;
    case MouseButton::Middle: return MK_MBUTTON;
  }
  return 0;
}

UINT DownMessage(MouseButton button) {
  switch (button) {
    case MouseButton::Left: return WM_LBUTTONDOWN;
    case MouseButton::Right: return WM_RBUTTONDOWN;
    case MouseButton::Middle: return WM_MBUTTONDOWN;
  }
  return WM_LBUTTONDOWN;
}

RECT ScreenRect() { return RECT{0, 0, kScreenWidth, kScreenHeight}; }

// Right and bottom are exclusive, hence the - 1: a clip from 10 to 20 puts x = 25 at 19. The
// bounds must not be empty, as std::clamp needs its low end no higher than its high end.
POINT Clamp(POINT pt) {
  MouseState& s = State();
  RECT bounds = ScreenRect();
  if (s.clip && s.confinementActive) bounds = *s.clip;
  pt.x = std::clamp<LONG>(pt.x, bounds.left, bounds.right - 1);
  pt.y = std::clamp<LONG>(pt.y, bounds.top, bounds.bottom - 1);
  return pt;
}

bool Contains(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

// Goes down to the deepest visible child, taking the first hit in list order. The window must
// exist, as its record is used unchecked. Child rectangles are relative to the parent: (50, 40) in
// a child at (30, 10) becomes (20, 30). Disabled children are found too.
HWND ChildAt(HWND hwnd, POINT clientPoint) {
  Window* window = FindWindowRecord(hwnd);
  for (HWND childHandle : window->children) {
    Window* child = FindWindowRecord(childHandle);
    if (child && (child->style & WS_VISIBLE) && Contains(child->rect, clientPoint))
      return ChildAt(childHandle, POINT{clientPoint.x - child->rect.left, clientPoint.y - child->rect.top});
  }
  return hwnd;
}

HWND WindowUnderPointer() {
  MouseState& s = State();
  if (!s.pointerKnown || s.pointerOffScreen) return nullptr;
  return WindowFromPoint(s.pointer);
}

// The request is used up by one WM_MOUSELEAVE; the window must call TrackMouseEvent again for
// another. Moving onto a child counts as leaving, because the deepest window is compared.
void CheckLeave() {
  MouseState& s = State();
  if (s.tracked && WindowUnderPointer() != s.tracked) {
    PostMessageA(s.tracked, WM_MOUSELEAVE, 0, 0);
    s.tracked = nullptr;
  }
}

bool IsDoubleClick(const InputRecord& record, HWND target, UINT downMessage) {
  MouseState& s = State();
  Window* window = FindWindowRecord(target);
  if (!window || !(window->windowClass->style & CS_DBLCLKS)) return false;
  // The metrics span the whole box around the first press, so half of each is allowed to either
  // side.
  int halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2, halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // The unsigned difference survives the wrap of the tick counter: from 0xFFFFFF00 to 0x00000064
  // is 0x164, or 356 ms.
  return s.lastDownWindow == target && s.lastDownMessage == downMessage &&
         record.time - s.lastDownTime <= kDoubleClickTime && std::abs(record.screen.x - s.lastDownPoint.x) <= halfWidth &&
         std::abs(record.screen.y - s.lastDownPoint.y) <= halfHeight;
}

UINT MouseMessage(const InputRecord& record, HWND target) {
  switch (record.event.type) {
    case EventType::MouseMove: return WM_MOUSEMOVE;
    case EventType::MouseDown: {
      UINT down = DownMessage(record.event.button);
      // WM_xBUTTONDBLCLK is WM_xBUTTONDOWN + 2.
      return IsDoubleClick(record, target, down) ? down + 2 : down;
    }
    // Each WM_xBUTTONUP is its WM_xBUTTONDOWN + 1.
    default: return DownMessage(record.event.button) + 1;
  }
}

// The record's buttons were taken after TrackPointer had run, so a press includes its own button
// and a release no longer does.
WPARAM MouseKeyFlags(const InputRecord& record) {
  WPARAM flags = record.buttons;
  if (record.event.modifiers & backend::kModShift) flags |= MK_SHIFT;
  if (record.event.modifiers & backend::kModControl) flags |= MK_CONTROL;
  return flags;
}

// Called on removal, not while resolving; otherwise a press that was first peeked at would be
// taken for its own double click.
void NoteButtonDown(const InputRecord& record, const MSG& msg) {
  MouseState& s = State();
  bool doubleClick = msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK || msg.message == WM_MBUTTONDBLCLK;
  if (doubleClick) {
    s.lastDownWindow = nullptr;  // a third press is a plain press again
    return;
  }
  s.lastDownWindow = msg.hwnd;
  s.lastDownMessage = msg.message;
  s.lastDownTime = record.time;
  s.lastDownPoint = record.screen;
}

}  // namespace

bool IsMouseEvent(EventType type) {
  return type == EventType::MouseMove || type == EventType::MouseDown || type == EventType::MouseUp;
}

// Must run before the event's input record is made, because the record copies the pointer and the
// buttons from here.
void TrackPointer(const backend::Event& event) {
  MouseState& s = State();
  s.pointer = Clamp(ScreenPointFromDisplay(event.x, event.y));
  s.pointerKnown = true;
  s.pointerOffScreen = false;
  if (event.type == EventType::MouseDown) s.buttons |= ButtonFlag(event.button);
  if (event.type == EventType::MouseUp) s.buttons &= static_cast<WORD>(~ButtonFlag(event.button));
}

void NotePointerLeftScreen() {
  State().pointerOffScreen = true;
  // Checked at once, since no further mouse message need come to trigger it.
  CheckLeave();
}

WORD HeldButtons() { return State().buttons; }

// Changes no state, so a peek may repeat it. On false the queue drops the record, yet still passes
// it and msg to CompleteMouseRemoval.
bool ResolveMouse(const InputRecord& record, MSG& msg) {
  MouseState& s = State();
  // A live capture window takes the event wherever the pointer is; a capture whose window is gone
  // falls back to the window at the point.
  HWND target = FindWindowRecord(s.capture) ? s.capture : WindowFromPoint(record.screen);
  msg = MSG{target, 0, MouseKeyFlags(record), 0, record.time, record.screen};
  if (!target) return false;
  msg.message = MouseMessage(record, target);
  Window* window = FindWindowRecord(target);
  POINT origin = ScreenOrigin(*window);
  // Under capture the point may lie left of or above the window. The cast to short keeps the sign:
  // -5 travels as 0xFFFB and reads back as -5.
  msg.lParam = MAKELPARAM(static_cast<short>(record.screen.x - origin.x), static_cast<short>(record.screen.y - origin.y));
  // Capture outweighs a disabled state.
  return s.capture == target || !IsDisabledThroughAncestors(*window);
}

// Does what goes with taking a mouse message: leave tracking, parent notification, activation and
// the cursor. The window procedures called on the way may destroy windows, so handles are looked
// up again after them. False means the program does not get the message.
bool CompleteMouseRemoval(const InputRecord& record, MSG& msg) {
  MouseState& s = State();
  // Comes before the early returns, so that leaving is noticed even when the event itself reaches
  // no window.
  CheckLeave();
  s.lastPointerWindow = WindowFromPoint(record.screen);
  HWND target = msg.hwnd;
  Window* window = FindWindowRecord(target);
  if (!window) return false;
  bool captured = s.capture == target;
  bool down = record.event.type == EventType::MouseDown;
  if (!captured && IsDisabledThroughAncestors(*window)) {
    // A disabled window gets this cursor query in place of the mouse message. HTERROR marks it,
    // and a release is reported as WM_MOUSEMOVE.
    CallProcedure(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                  MAKELPARAM(static_cast<WORD>(HTERROR), down ? msg.message : WM_MOUSEMOVE));
    return false;
  }
  if (down) NoteButtonDown(record, msg);
  // A captured message skips parent notification, activation and the cursor query.
  if (captured) return true;

  bool eat = false;
  if (down) {
    // Climbs one parent at a time, giving each the point in its own client coordinates. It ends at
    // a top-level window, at one with WS_EX_NOPARENTNOTIFY or at one that is gone. A press on a
    // button in a panel tells the panel, then the panel's parent.
    for (Window* w = window; w && w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY);) {
      HWND parent = w->parent;
      Window* p = FindWindowRecord(parent);
      if (!p) break;
      POINT origin = ScreenOrigin(*p);
      CallProcedure(parent, WM_PARENTNOTIFY, MAKEWPARAM(msg.message, 0),
                    MAKELPARAM(record.screen.x - origin.x, record.screen.y - origin.y));
      w = FindWindowRecord(parent);
    }
    HWND top = TopLevelOf(target);
    if (top && top != GetActiveWindow()) {
      // Activation and swallowing are separate answers: MA_ACTIVATEANDEAT does both,
      // MA_NOACTIVATEANDEAT swallows the press without activating.
      LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTCLIENT, msg.message));
      if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) ActivateWindow(top, true);
      eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
    }
  }
  if (!FindWindowRecord(target)) return false;
  // Sent for a swallowed press too, so the cursor still gets set.
  CallProcedure(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, msg.message));
  return !eat && FindWindowRecord(target) != nullptr;
}

// Makes a move without any motion, so that the window now under a resting pointer hears of it. The
// queue asks for one when no input waits.
bool TakeSyntheticMove(InputRecord& record) {
  MouseState& s = State();
  if (!s.windowsChanged && !s.captureReleased) return false;
  bool released = s.captureReleased;
  // Cleared before the tests, so a request is used up even when no move comes of it. Left set, a
  // released capture would yield a new move at every look.
  s.windowsChanged = s.captureReleased = false;
  if (!s.pointerKnown || s.pointerOffScreen) return false;
  // After a released capture the move is made even over the same window; otherwise a different
  // window must lie under the pointer.
  if (!released && WindowFromPoint(s.pointer) == s.lastPointerWindow) return false;
  // Serials handed out start at 1, so serial 0 keeps this record from counting as new input in
  // WaitMessage.
  record = InputRecord{backend::Event{.type = EventType::MouseMove, .x = s.pointer.x, .y = s.pointer.y}, GetTickCount(),
                       s.pointer, s.buttons, 0};
  return true;
}

void NoteWindowsChangedUnderPointer() { State().windowsChanged = true; }

// Covers the window's descendants as well. A tracked window is dropped without WM_MOUSELEAVE,
// while a lost capture goes through ReleaseCapture and its notification.
void ForgetWindowInput(HWND hwnd) {
  MouseState& s = State();
  if (s.capture && IsDescendantOrSelf(s.capture, hwnd)) ReleaseCapture();
  if (s.tracked && IsDescendantOrSelf(s.tracked, hwnd)) s.tracked = nullptr;
  if (s.lastDownWindow && IsDescendantOrSelf(s.lastDownWindow, hwnd)) s.lastDownWindow = nullptr;
}

// Switches the confinement without touching the stored clip, so the same rectangle applies again
// on the next activation.
void SetConfinementActive(bool active) {
  MouseState& s = State();
  s.confinementActive = active;
  ConfineDisplayPointer(active && s.clip ? &*s.clip : nullptr);
}

}  // namespace platform::user

using namespace platform::user;

// The first visible top-level window in list order that holds the point wins, and ChildAt goes on
// from there.
HWND WindowFromPoint(POINT point) {
  for (HWND top : TopLevelWindows()) {
    Window* window = FindWindowRecord(top);
    if (window && (window->style & WS_VISIBLE) && Contains(window->rect, point))
      return ChildAt(top, POINT{point.x - window->rect.left, point.y - window->rect.top});
  }
  return nullptr;
}

HWND SetCapture(HWND hwnd) {
  if (!ValidWindow(hwnd)) return nullptr;
  MouseState& s = State();
  HWND previous = FindWindowRecord(s.capture) ? s.capture : nullptr;
  // Set before the old owner is told, so its WM_CAPTURECHANGED handler already sees the new one in
  // GetCapture.
  s.capture = hwnd;
  platform::backend::CurrentDriver().CaptureMouse(true);
  if (previous && previous != hwnd) CallProcedure(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  MouseState& s = State();
  HWND old = s.capture;
  if (!old) return TRUE;
  // Cleared before the notification: a handler that calls ReleaseCapture again returns at the null
  // test above instead of notifying itself endlessly.
  s.capture = nullptr;
  // Has TakeSyntheticMove tell the window under the pointer where it is.
  s.captureReleased = true;
  platform::backend::CurrentDriver().CaptureMouse(false);
  if (FindWindowRecord(old)) CallProcedure(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  HWND capture = State().capture;
  return FindWindowRecord(capture) ? capture : nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MouseState& s = State();
  // Answered before the window is checked, because here hwndTrack is output.
  if (track->dwFlags & TME_QUERY) {
    track->dwFlags = s.tracked ? TME_LEAVE : 0;
    track->hwndTrack = s.tracked;
    track->dwHoverTime = 0;
    return TRUE;
  }
  if (!ValidWindow(track->hwndTrack)) return FALSE;
  // A request without TME_LEAVE, such as one for hovering, is accepted without effect.
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (track->dwFlags & TME_CANCEL) {
    if (s.tracked == track->hwndTrack) s.tracked = nullptr;
    return TRUE;
  }
  // The slot is about to change hands, so a window the pointer has already left gets its
  // WM_MOUSELEAVE first.
  if (s.tracked && s.tracked != track->hwndTrack) CheckLeave();
  // The pointer is already elsewhere, so the leave is posted at once instead of waiting for a
  // later check.
  if (WindowUnderPointer() != track->hwndTrack) {
    PostMessageA(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
    s.tracked = nullptr;
  } else {
    s.tracked = track->hwndTrack;
  }
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  MouseState& s = State();
  if (!rect) {
    s.clip.reset();
    ConfineDisplayPointer(nullptr);
    return TRUE;
  }
  // Corners may come in either order: (300, 200, 100, 50) becomes (100, 50, 300, 200) before it is
  // cut to the screen.
  RECT clip = IntersectRects(RECT{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                                  std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)},
                             ScreenRect());
  // The earlier clip stays in force on failure.
  if (IsEmptyRect(clip)) return FALSE;
  s.clip = clip;
  // While the application is inactive the clip is just stored; SetConfinementActive applies it
  // later.
  s.confinementActive = ApplicationActive();
  if (s.confinementActive) {
    ConfineDisplayPointer(&clip);
    POINT inside = Clamp(s.pointer);
    // A pointer outside is brought in: with a clip from 100 to 300, x = 400 becomes 299.
    if (s.pointerKnown && (inside.x != s.pointer.x || inside.y != s.pointer.y)) SetCursorPos(inside.x, inside.y);
  }
  return TRUE;
}

// Reports the stored clip even while it is not applied, and the whole screen when there is none.
BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  MouseState& s = State();
  *rect = s.clip ? *s.clip : ScreenRect();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  MouseState& s = State();
  // Clamped, so a target outside the clip or the screen ends at its edge and the call still
  // succeeds.
  s.pointer = Clamp(POINT{x, y});
  s.pointerKnown = true;
  s.pointerOffScreen = false;
  WarpDisplayPointer(s.pointer);
  return TRUE;
}

// Gives the position of the latest driver event or SetCursorPos, not that of the message being
// handled; (0, 0) before either.
BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = State().pointer;
  return TRUE;
}
