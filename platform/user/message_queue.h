// SPDX-License-Identifier: GPL-3.0-or-later
// The UI thread's queue, as the other files of the window layer use it.
#pragma once

#include <functional>

#include "platform/common/ui_thread.h"
#include "platform/user/input.h"

namespace platform::user {

void PushInput(InputRecord record);
// Runs `call` on the UI thread inside its next look at the queue (or at once
// on the UI thread) and returns when it has run.
void RunOnUiThread(const std::function<void()>& call);
uint64_t NextSerial();

// Painting side of the queue (paint.cpp).
HWND FindWindowToPaint(HWND filter);
// Called when windows become visible other than through their update region.
void NoteWindowsMayBePaintable();
void PresentChanges();
bool InsidePaint();

}  // namespace platform::user
