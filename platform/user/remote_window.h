// SPDX-License-Identifier: GPL-3.0-or-later
// Calls on a window of another process of the program (the single-instance
// check restores and raises the first instance's window). Each process with
// windows answers such requests on a Unix socket in the user's private runtime
// directory and carries them out on its UI thread: only what a second start
// needs (is it minimised; restore, raise, enable it), on top-level windows.
// A call whose request is refused fails with ERROR_ACCESS_DENIED; all calls of
// a process together wait less than a second for answers.
#pragma once

#include "platform/user/user.h"

namespace platform::user {

// A window token that names no window of this process.
bool IsRemoteWindowHandle(HWND hwnd);

BOOL RemoteIsIconic(HWND hwnd);
BOOL RemoteShowWindow(HWND hwnd, int cmd);
BOOL RemoteSetForegroundWindow(HWND hwnd);
BOOL RemoteEnableWindow(HWND hwnd, BOOL enable);

// Starts answering requests for this process's windows.
void StartWindowRequestListener();

}  // namespace platform::user
