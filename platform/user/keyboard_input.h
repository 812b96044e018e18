// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard input (keyboard_input.cpp), as the input dispatch hands key events on.
#pragma once

#include "platform/user/input.h"

namespace platform::user {

// The key message a key event stands for: WM_KEYDOWN / WM_SYSKEYDOWN and the
// ups to the focus window (else the active one); false when it reaches none.
bool ResolveKey(const InputRecord& record, MSG& msg);
// The message leaves the queue: TranslateMessage and GetKeyState see its
// modifiers from now on. False when its window went or was disabled meanwhile.
bool CompleteKeyRemoval(const InputRecord& record, MSG& msg);

}  // namespace platform::user
