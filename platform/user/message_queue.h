// SPDX-License-Identifier: GPL-3.0-or-later
// The UI thread's queue, as the other files of the window layer use it.
#pragma once

#include <chrono>
#include <functional>

#include "platform/common/ui_thread.h"
#include "platform/user/input.h"

namespace platform::user {

void PushInput(InputRecord record);
// How long a call from another thread waits for the UI thread to take it up:
// a UI thread that looks at its queue (a modal loop does) takes it within a
// frame, so this is a thread stuck elsewhere.
inline constexpr std::chrono::milliseconds kUiCallDeadline{5000};

// Runs `call` at once on the UI thread. From another thread it hands it to
// the UI thread's next look at the queue and returns true when it has run;
// false, the call withdrawn unrun and a line naming `caller` on stderr, when
// the UI thread has not begun it within `deadline`. A call begun is waited
// for to its end.
bool RunOnUiThread(const std::function<void()>& call, std::chrono::milliseconds deadline, const char* caller);
uint64_t NextSerial();

// Painting side of the queue (paint.cpp).
HWND FindWindowToPaint(HWND filter);
// Called when windows become visible other than through their update region.
void NoteWindowsMayBePaintable();
void PresentChanges();
bool InsidePaint();

}  // namespace platform::user
