// The multimedia timers of the process: one thread runs every timer's
// callbacks, one at a time, sleeping to each timer's next absolute deadline.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "platform/media/media.h"

namespace platform::media {

class TimerService {
 public:
  static TimerService& Instance();
  ~TimerService();

  UINT Add(UINT delay, LPTIMECALLBACK proc, DWORD_PTR user, bool periodic);
  bool Kill(UINT id);

  // Tests drive the timers by hand: the thread stops delivering, and each
  // RunManualTick delivers one period of every live timer on the caller.
  void SetManual(bool manual);
  void RunManualTick();

 private:
  struct Timer {
    LPTIMECALLBACK proc{};
    DWORD_PTR user{};
    int64_t periodNs{};
    int64_t dueNs{};
    bool periodic{};
  };

  TimerService() = default;
  void EnsureThread();
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::map<UINT, Timer> m_timers;
  UINT m_nextId{1};
  bool m_manual{false};
  bool m_quit{false};
  std::thread m_thread;
};

// The calling thread's timer slack and priority become the timer thread's.
void UseTimerThreadSettings();

// CLOCK_MONOTONIC in nanoseconds, the clock the timers are scheduled on.
int64_t MonotonicNs();

}  // namespace platform::media
