// SPDX-License-Identifier: GPL-3.0-or-later
// Input between the driver and the queue: raw events wait in the queue and
// become WM_ messages for a window when they are looked at.
#pragma once

#include <cstdint>

#include "platform/backend/backend.h"
#include "platform/user/user.h"

namespace platform::user {

struct InputRecord {
  backend::Event event;
  DWORD time{0};
  POINT screen{0, 0};  // pointer position when it happened
  WORD buttons{0};     // MK_ flags held after it
  uint64_t serial{0};
};

// Turns an event of the driver into queued input or, for focus, minimising,
// close requests and the session's end, into the window layer's reaction at
// once (input_dispatch.cpp).
void HandleDriverEvent(const backend::Event& event);

// The message the record stands for; false when it reaches no window (a
// disabled target, no focus window).
bool ResolveInput(const InputRecord& record, MSG& msg);
// What happens when the message leaves the queue: WM_PARENTNOTIFY,
// activation, WM_SETCURSOR, double-click bookkeeping, leave tracking.
// Returns false when the message is to be dropped after all.
bool CompleteInputRemoval(const InputRecord& record, MSG& msg);
// The synthetic move after windows changed under the pointer (mouse_input.cpp).
bool TakeSyntheticMove(InputRecord& record);

}  // namespace platform::user
