// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia timers of the process: their callbacks run one at a time, in
// batches, on the timer thread (`mm-timer`) alone: every period that has come
// due since the last batch, in order, each seeing its own due time as the MIDI
// output's clock, so the song keeps its exact rhythm while nobody wakes for a
// single period. While the audio output plays, a batch runs kLeadNs ahead of
// each of its blocks, so that what the batch sends is queued when the block
// is rendered; otherwise batches come about every kBatchNs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/media/media.h"

namespace platform::media {

class TimerService {
 public:
  static constexpr int64_t kBatchNs = 20000000;
  // How long before the output's next block its batch runs: longer than a
  // batch that restarts the song takes (its reset, file and 10 ms sleep).
  static constexpr int64_t kLeadNs = 14000000;

  static TimerService& Instance();
  ~TimerService();

  // A timer set from within a callback is due a period after that callback's
  // due time, so a song restarted there goes on without a seam.
  UINT Add(UINT delay, LPTIMECALLBACK proc, DWORD_PTR user, bool periodic);
  bool Kill(UINT id);

  // The audio thread, at each block: when the next is due and how long a
  // block lasts; 0 when it pauses. Two stores, no lock, no wake-up: the timer
  // thread reads them when it next wakes.
  void FollowOutput(int64_t nextBlockNs, int64_t blockNs);

  // Tests drive the timers by hand on a clock of their own: the thread stops
  // delivering; RunManualTick delivers one period of every live timer,
  // RunManualFor moves the clock on and runs what came due, as a batch does.
  void SetManual(bool manual);
  void RunManualTick();
  void RunManualFor(int64_t elapsedNs);
  int64_t ManualNowNs();

 private:
  struct Timer {
    LPTIMECALLBACK proc{};
    DWORD_PTR user{};
    int64_t periodNs{};
    int64_t dueNs{};
    bool periodic{};
  };
  struct Tick {
    UINT id;
    Timer timer;  // dueNs: the period being delivered
  };

  TimerService() = default;
  void EnsureThread();
  void Run();
  // The earliest period due at or before nowNs (ties by id); the timer moves
  // on to its next period, or is gone if it fired once. Needs the lock.
  std::optional<Tick> TakeDue(int64_t nowNs);
  std::optional<Tick> TakeNextOf(UINT id);
  void NoteNextDue();  // needs the lock
  static void Deliver(const Tick& tick);
  // Every period due by nowNs, in order; one caller at a time.
  void RunBatch(int64_t nowNs);
  // When the batch after the one begun at batchStart is to begin.
  int64_t NextBatchNs(int64_t batchStart) const;
  // The one clock the timers are scheduled on: the test's hand-moved clock
  // while manual, the monotonic one otherwise. Both need the lock.
  int64_t NowNs() const;
  void WaitUntil(std::unique_lock<std::mutex>& lock, int64_t dueNs);

  // Held across each period's taking and its callback, so that a test's
  // hand-run batch never overlaps the end of the thread's; Kill takes only m_mutex.
  std::mutex m_batchMutex;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  // The earliest due time of any timer (INT64_MAX: none), for a host's quick look.
  std::atomic<int64_t> m_nextDueNs{INT64_MAX};
  std::atomic<int64_t> m_outputNextNs{0};  // 0: the output does not play
  std::atomic<int64_t> m_outputBlockNs{0};
  std::map<UINT, Timer> m_timers;
  UINT m_nextId{1};
  bool m_manual{false};
  int64_t m_manualNowNs{0};
  bool m_quit{false};
  std::thread m_thread;
};

// Inside a timer callback: the due time of the period it delivers; elsewhere
// nullopt. The MIDI output stamps what a callback sends with it.
std::optional<int64_t> CallbackDueNs();

// The calling thread's scheduling becomes the timer thread's.
void UseTimerThreadSettings();

// CLOCK_MONOTONIC in nanoseconds, the clock the timers are scheduled on.
int64_t MonotonicNs();

}  // namespace platform::media
