// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's events as the window layer takes them: mouse and keys wait in
// the queue as input records; focus, minimising, close requests, exposure and
// the session's end are carried out at once.
#include <cstdlib>
#include <vector>

#include "platform/user/input.h"
#include "platform/user/keyboard_input.h"
#include "platform/user/message_queue.h"
#include "platform/user/mouse_input.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

using backend::EventType;

InputRecord RecordNow(const backend::Event& event) {
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  return InputRecord{event, GetTickCount(), pointer, HeldButtons(), 0};
}

// The desktop's close button closes the main window: the oldest one without owner.
void CloseMainWindow() {
  const std::vector<HWND>& tops = TopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (Window* w = FindWindowRecord(*it); w && !w->owner) {
      PostMessageA(*it, WM_CLOSE, 0, 0);
      return;
    }
}

// A termination signal ends the session the way Windows ends one: every
// top-level window hears WM_ENDSESSION, then the process ends without going
// back into the program.
[[noreturn]] void EndSession() {
  const std::vector<HWND> tops = TopLevelWindows();  // a window may go while another hears it
  for (HWND top : tops)
    if (FindWindowRecord(top)) SendMessageA(top, WM_ENDSESSION, TRUE, 0);
  std::exit(0);
}

}  // namespace

void HandleDriverEvent(const backend::Event& event) {
  switch (event.type) {
    case EventType::MouseMove:
    case EventType::MouseDown:
    case EventType::MouseUp:
      TrackPointer(event);
      PushInput(RecordNow(event));
      break;
    case EventType::MouseLeftScreen: NotePointerLeftScreen(); break;
    case EventType::KeyDown:
    case EventType::KeyUp: PushInput(RecordNow(event)); break;
    case EventType::FocusGained: OnApplicationFocus(true); break;
    case EventType::FocusLost: OnApplicationFocus(false); break;
    case EventType::Minimized:
    case EventType::Restored:
      for (HWND top : TopLevelWindows())
        if (Window* w = FindWindowRecord(top); w && !w->owner) w->minimized = event.type == EventType::Minimized;
      break;
    case EventType::CloseRequest: CloseMainWindow(); break;
    case EventType::SessionEnd: EndSession();
    case EventType::Exposed: AddScreenDamage(RECT{0, 0, kScreenWidth, kScreenHeight}); break;
    case EventType::Wake: break;
  }
}

bool ResolveInput(const InputRecord& record, MSG& msg) {
  return IsMouseEvent(record.event.type) ? ResolveMouse(record, msg) : ResolveKey(record, msg);
}

bool CompleteInputRemoval(const InputRecord& record, MSG& msg) {
  return IsMouseEvent(record.event.type) ? CompleteMouseRemoval(record, msg) : CompleteKeyRemoval(record, msg);
}

}  // namespace platform::user
