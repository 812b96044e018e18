// SPDX-License-Identifier: GPL-3.0-or-later
// The UI thread: the one thread that makes windows, looks at the message
// queue and draws. It is the first thread to make the screen or look at the
// queue; until then every thread counts as the UI thread.
#pragma once

namespace platform {

void ClaimUiThread();
bool OnUiThread();

// Areas that only the UI thread uses (GDI, global memory) check that instead
// of locking: a call from another thread is a fault of the caller, and ends
// the process with a line naming `area` on stderr rather than racing.
void AssertUiThread(const char* area);

}  // namespace platform
