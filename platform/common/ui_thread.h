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

// A thread that waits for the UI thread (RunOnUiThread, SendMessageA from
// another thread) while it holds a lock the UI thread takes too would wait
// for ever. A scope holding such a lock says so with a HoldingUiSharedLock;
// in debug builds AssertMayWaitForUiThread then ends the process with a line
// naming the caller and the lock. Release builds check nothing.
class HoldingUiSharedLock {
 public:
  explicit HoldingUiSharedLock(const char* lock);
  ~HoldingUiSharedLock();
  HoldingUiSharedLock(const HoldingUiSharedLock&) = delete;
  HoldingUiSharedLock& operator=(const HoldingUiSharedLock&) = delete;

 private:
  const char* m_outer;
};

void AssertMayWaitForUiThread(const char* caller);

}  // namespace platform
