// SPDX-License-Identifier: GPL-3.0-or-later
// The message queue of the UI thread: posted messages, the quit flag, input,
// then synthesised WM_PAINT, in that order; calls from other threads and other
// processes run inside every look at the queue.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <time.h>

#include "platform/backend/backend.h"
#include "platform/common/never_destroyed.h"
#include "platform/common/ui_thread.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

struct PostedMessage {
  MSG msg;
  uint64_t serial;
};

struct Queue {
  // With the mutex held, after posted or quit changed.
  void NotePosted() { anyPosted.store(!posted.empty() || quit, std::memory_order_release); }

  std::mutex mutex;  // posted and calls: other threads add to them
  std::deque<PostedMessage> posted;
  std::deque<std::function<void()>> calls;
  std::deque<InputRecord> input;
  bool quit{false};
  int quitCode{0};
  // Mirrors of "posted or quit" and "calls" that an idle look reads without the lock.
  std::atomic<bool> anyPosted{false};
  std::atomic<bool> anyCalls{false};
  std::atomic<uint64_t> nextSerial{1};
  uint64_t seenSerial{0};
};

// The thread that carries out other processes' requests is detached and may
// post to the queue while the program's statics go.
Queue& TheQueue() {
  static NeverDestroyed<Queue> queue;
  return *queue;
}

bool InFilter(UINT message, UINT min, UINT max) {
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

bool HwndMatches(HWND msgHwnd, HWND filter) {
  return filter == nullptr || IsDescendantOrSelf(msgHwnd, filter);
}

// Runs what other threads and processes asked of the UI thread; true when there was any.
bool RunCalls() {
  Queue& q = TheQueue();
  if (!q.anyCalls.load(std::memory_order_acquire)) return false;
  for (bool ran = false;; ran = true) {
    std::function<void()> call;
    {
      std::lock_guard lock{q.mutex};
      if (q.calls.empty()) {
        q.anyCalls.store(false, std::memory_order_release);
        return ran;
      }
      call = std::move(q.calls.front());
      q.calls.pop_front();
    }
    call();
  }
}

void PumpDriver() {
  backend::Driver& driver = backend::CurrentDriver();
  backend::Event event;
  while (driver.PollEvent(event)) HandleDriverEvent(event);
}

POINT CurrentPointer() {
  POINT pt{0, 0};
  GetCursorPos(&pt);
  return pt;
}

// One look at the queue. Fills msg and returns true when there is a message.
bool Look(MSG& msg, HWND filter, UINT min, UINT max, bool remove) {
  Queue& q = TheQueue();
  RunCalls();
  PumpDriver();
  RunCalls();
  q.seenSerial = q.nextSerial.load();

  if (q.anyPosted.load(std::memory_order_acquire)) {
    std::lock_guard lock{q.mutex};
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      if (!InFilter(it->msg.message, min, max)) continue;
      if (it->msg.hwnd && !HwndMatches(it->msg.hwnd, filter)) continue;
      msg = it->msg;
      if (remove) {
        q.posted.erase(it);
        q.NotePosted();
      }
      return true;
    }
    if (q.quit) {
      msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), CurrentPointer()};
      if (remove) {
        q.quit = false;
        q.NotePosted();
      }
      return true;
    }
  }

  for (;;) {
    if (q.input.empty()) {
      InputRecord synthetic;
      if (!TakeSyntheticMove(synthetic)) break;
      q.input.push_back(synthetic);
    }
    InputRecord record = q.input.front();
    MSG candidate{};
    if (!ResolveInput(record, candidate)) {
      q.input.pop_front();
      CompleteInputRemoval(record, candidate);
      continue;
    }
    if (!InFilter(candidate.message, min, max) || !HwndMatches(candidate.hwnd, filter)) break;
    if (!remove) {
      msg = candidate;
      return true;
    }
    q.input.pop_front();
    if (!CompleteInputRemoval(record, candidate)) continue;
    msg = candidate;
    return true;
  }

  if (InFilter(WM_PAINT, min, max)) {
    if (HWND paint = FindWindowToPaint(filter)) {
      msg = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), CurrentPointer()};
      return true;
    }
  }
  return false;
}

bool SomethingNewSinceLastLook() {
  Queue& q = TheQueue();
  if (q.anyPosted.load(std::memory_order_acquire)) {
    std::lock_guard lock{q.mutex};
    if (q.quit) return true;
    if (!q.posted.empty() && q.posted.back().serial >= q.seenSerial) return true;
  }
  if (!q.input.empty() && q.input.back().serial >= q.seenSerial) return true;
  return FindWindowToPaint(nullptr) != nullptr;
}

// Blocks in the driver; true when what arrived was more than a wake-up.
bool WaitForDriver() {
  backend::Event event;
  if (!backend::CurrentDriver().WaitEvent(event, -1)) return false;
  HandleDriverEvent(event);
  return event.type != backend::EventType::Wake;
}

}  // namespace

uint64_t NextSerial() { return TheQueue().nextSerial.fetch_add(1); }

void PushInput(InputRecord record) {
  Queue& q = TheQueue();
  record.serial = NextSerial();
  // Moves are coalesced: a newer position replaces a move still waiting.
  if (record.event.type == backend::EventType::MouseMove && !q.input.empty() &&
      q.input.back().event.type == backend::EventType::MouseMove) {
    q.input.back() = record;
    return;
  }
  q.input.push_back(record);
}

bool RunOnUiThread(const std::function<void()>& call, std::chrono::milliseconds deadline, const char* caller) {
  if (OnUiThread()) {
    call();
    return true;
  }
  AssertMayWaitForUiThread(caller);
  // Shared with the queued call, which may outlive this wait when withdrawn.
  struct Handover {
    std::mutex mutex;
    std::condition_variable changed;
    enum class State { Queued, Running, Done, Withdrawn } state{State::Queued};
  };
  auto handover = std::make_shared<Handover>();
  {
    Queue& q = TheQueue();
    std::lock_guard lock{q.mutex};
    q.calls.push_back([&call, handover] {
      {
        std::lock_guard taken{handover->mutex};
        if (handover->state == Handover::State::Withdrawn) return;
        handover->state = Handover::State::Running;
      }
      call();
      std::lock_guard finished{handover->mutex};
      handover->state = Handover::State::Done;
      handover->changed.notify_all();
    });
    q.anyCalls.store(true, std::memory_order_release);
  }
  backend::CurrentDriver().Wake();
  std::unique_lock lock{handover->mutex};
  if (handover->changed.wait_for(lock, deadline, [&] { return handover->state == Handover::State::Done; }))
    return true;
  if (handover->state == Handover::State::Queued) {
    // Not begun: withdrawn, so it never runs on what this caller leaves behind.
    handover->state = Handover::State::Withdrawn;
    std::fprintf(stderr, "gumleaf: %s gave up after %lld ms: the UI thread did not take its call\n", caller,
                 static_cast<long long>(deadline.count()));
    return false;
  }
  // Begun: it uses this caller's things, so it is waited for to the end.
  handover->changed.wait(lock, [&] { return handover->state == Handover::State::Done; });
  return true;
}

void RemoveQueuedMessagesFor(HWND hwnd) {
  Queue& q = TheQueue();
  std::lock_guard lock{q.mutex};
  std::erase_if(q.posted, [hwnd](const PostedMessage& p) { return p.msg.hwnd == hwnd; });
  q.NotePosted();
}

}  // namespace platform::user

using namespace platform::user;
using platform::ClaimUiThread;
using platform::OnUiThread;

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !ValidWindow(hwnd)) return FALSE;
  Queue& q = TheQueue();
  bool fromOtherThread = !OnUiThread();
  {
    std::lock_guard lock{q.mutex};
    q.posted.push_back(PostedMessage{MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}}, NextSerial()});
    q.NotePosted();
  }
  if (fromOtherThread) platform::backend::CurrentDriver().Wake();
  return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!ValidWindow(hwnd)) return 0;
  if (OnUiThread()) return CallProcedure(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  RunOnUiThread([&] { result = CallProcedure(hwnd, message, wParam, lParam); }, kUiCallDeadline, "SendMessageA");
  return result;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  ClaimUiThread();
  if (hwnd && !ValidWindow(hwnd)) return FALSE;
  bool found = Look(*msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
  PresentChanges();
  return found ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  ClaimUiThread();
  if (hwnd && !ValidWindow(hwnd)) return -1;
  for (;;) {
    if (Look(*msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    PresentChanges();
    WaitForDriver();
  }
}

BOOL WaitMessage() {
  ClaimUiThread();
  for (;;) {
    bool delivered = RunCalls();
    PumpDriver();
    if (delivered || SomethingNewSinceLastLook()) return TRUE;
    PresentChanges();
    // Activation and the like are carried out here and end the wait too.
    if (WaitForDriver()) return TRUE;
  }
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (!FindWindowRecord(msg->hwnd)) return 0;
  return CallProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  Queue& q = TheQueue();
  std::lock_guard lock{q.mutex};
  q.quit = true;
  q.quitCode = exitCode;
  q.NotePosted();
}

void Sleep(DWORD milliseconds) {
  if (OnUiThread()) PresentChanges();
  timespec duration{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&duration, &duration) != 0) {
  }
}

DWORD GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}
