// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse input (mouse_input.cpp), as the input dispatch hands mouse events on.
#pragma once

#include "platform/user/input.h"

namespace platform::user {

bool IsMouseEvent(backend::EventType type);

// Takes a move or a button of the driver into the pointer's state (its
// position kept inside the confinement, the buttons held).
void TrackPointer(const backend::Event& event);
// The pointer went to another application's window: leave tracking ends.
void NotePointerLeftScreen();
// The MK_ flags of the mouse buttons held now.
WORD HeldButtons();

// The mouse message a record stands for, to the capture window or the window
// under the pointer, in its client coordinates; false when it reaches none.
bool ResolveMouse(const InputRecord& record, MSG& msg);
// The message leaves the queue: WM_PARENTNOTIFY, activation, WM_SETCURSOR,
// double-click bookkeeping, leave tracking. False when it is dropped after all.
bool CompleteMouseRemoval(const InputRecord& record, MSG& msg);

}  // namespace platform::user
