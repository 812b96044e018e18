#include <sys/prctl.h>
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <vector>

#include "platform/media/media.h"
#include "platform/media/timer_service.h"

namespace platform::media {

namespace {
constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
constexpr int64_t kShortSleepNs = 1000000;  // the shortest period
}  // namespace

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

TimerService& TimerService::Instance() {
  static TimerService service;
  return service;
}

TimerService::~TimerService() {
  {
    std::lock_guard lock{m_mutex};
    m_quit = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void TimerService::EnsureThread() {
  if (!m_thread.joinable()) m_thread = std::thread{[this] { Run(); }};
}

UINT TimerService::Add(UINT delay, LPTIMECALLBACK proc, DWORD_PTR user, bool periodic) {
  std::lock_guard lock{m_mutex};
  UINT id = m_nextId++;
  if (m_nextId == 0) m_nextId = 1;
  int64_t period = static_cast<int64_t>(delay) * 1000000;
  m_timers[id] = Timer{proc, user, period, MonotonicNs() + period, periodic};
  EnsureThread();
  m_wake.notify_all();
  return id;
}

bool TimerService::Kill(UINT id) {
  // The thread looks the timer up under this lock before every callback, so
  // none starts after this; a callback already running is not waited for.
  std::lock_guard lock{m_mutex};
  return m_timers.erase(id) != 0;
}

void TimerService::SetManual(bool manual) {
  {
    std::lock_guard lock{m_mutex};
    m_manual = manual;
    int64_t now = MonotonicNs();
    for (auto& [id, timer] : m_timers) timer.dueNs = now + timer.periodNs;
  }
  m_wake.notify_all();
}

void TimerService::RunManualTick() {
  std::vector<UINT> ids;
  {
    std::lock_guard lock{m_mutex};
    for (auto& [id, timer] : m_timers) ids.push_back(id);
  }
  for (UINT id : ids) {
    Timer timer;
    {
      std::lock_guard lock{m_mutex};
      auto found = m_timers.find(id);
      if (found == m_timers.end()) continue;
      timer = found->second;
      if (!timer.periodic) m_timers.erase(found);
    }
    timer.proc(id, 0, timer.user, 0, 0);
  }
}

void UseTimerThreadSettings() {
  // The default slack of 50 us would be a twentieth of every 1 ms period.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  // Like Windows' multimedia timer thread, run above ordinary threads where
  // the system allows it (the lowest real-time priority); otherwise as we are.
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
}

void TimerService::Run() {
  pthread_setname_np(pthread_self(), "mm-timer");
  UseTimerThreadSettings();
  std::unique_lock lock{m_mutex};
  while (!m_quit) {
    if (m_manual || m_timers.empty()) {
      m_wake.wait(lock);
      continue;
    }
    auto next = m_timers.begin();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
      if (it->second.dueNs < next->second.dueNs) next = it;
    int64_t due = next->second.dueNs;
    int64_t now = MonotonicNs();
    if (now < due) {
      if (due - now <= kShortSleepNs) {
        // A near deadline: one plain sleep to it, cheaper than the condition
        // variable at a thousand wake-ups a second. A timer added meanwhile
        // is due a period from now at the earliest, so it isn't missed.
        lock.unlock();
        timespec deadline{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
        lock.lock();
      } else {
        // Sleep to the absolute deadline; a new or killed timer wakes us early.
        m_wake.wait_until(lock, std::chrono::steady_clock::time_point{std::chrono::nanoseconds{due}});
      }
      continue;
    }
    UINT id = next->first;
    Timer timer = next->second;
    if (timer.periodic)
      next->second.dueNs += timer.periodNs;  // keeps the schedule: missed ticks follow back to back
    else
      m_timers.erase(next);
    lock.unlock();
    timer.proc(id, 0, timer.user, 0, 0);
    lock.lock();
  }
}

}  // namespace platform::media

using platform::media::TimerService;

MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = platform::media::kPeriodMin;
  caps->wPeriodMax = platform::media::kPeriodMax;
  return TIMERR_NOERROR;
}

// The timer thread always sleeps to exact deadlines, so a requested resolution
// changes nothing; the calls only validate their period.
MMRESULT timeBeginPeriod(UINT period) {
  return period >= platform::media::kPeriodMin && period <= platform::media::kPeriodMax ? TIMERR_NOERROR
                                                                                       : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT period) { return timeBeginPeriod(period); }

UINT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags) {
  if (!proc || delay < platform::media::kPeriodMin || delay > platform::media::kPeriodMax) return 0;
  if (flags & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) return 0;
  return TimerService::Instance().Add(delay, proc, user, (flags & TIME_PERIODIC) != 0);
}

MMRESULT timeKillEvent(UINT id) {
  return TimerService::Instance().Kill(id) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
}
