// The multimedia timers of the process: one thread runs every timer's
// callbacks, one at a time. It wakes in batches, at most about every
// kBatchNs, and runs every period that has come due since, in order, each
// seeing its own due time as the MIDI output's clock: the song keeps its exact
// rhythm while the thread sleeps twenty times longer than a period.
#pragma once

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

  static TimerService& Instance();
  ~TimerService();

  // A timer set from within a callback is due a period after that callback's
  // due time, so a song restarted there goes on without a seam.
  UINT Add(UINT delay, LPTIMECALLBACK proc, DWORD_PTR user, bool periodic);
  bool Kill(UINT id);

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
  static void Deliver(const Tick& tick);

  std::mutex m_mutex;
  std::condition_variable m_wake;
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
