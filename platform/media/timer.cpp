// SPDX-License-Identifier: GPL-3.0-or-later
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <chrono>
#include <vector>

#include "platform/common/ui_thread.h"
#include "platform/media/media.h"
#include "platform/media/timer_service.h"

namespace platform::media {

namespace {
constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

// Set only while Deliver runs a callback on this thread; other threads see it empty.
thread_local std::optional<int64_t> t_callbackDueNs;
}  // namespace

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::optional<int64_t> CallbackDueNs() { return t_callbackDueNs; }

// Reads the manual state, so m_mutex must be held.
int64_t TimerService::NowNs() const { return m_manual ? m_manualNowNs : MonotonicNs(); }

void TimerService::WaitUntil(std::unique_lock<std::mutex>& lock, int64_t dueNs) {
  // steady_clock is CLOCK_MONOTONIC here, so MonotonicNs values are its time points.
  m_wake.wait_until(lock, std::chrono::steady_clock::time_point{std::chrono::nanoseconds{dueNs}});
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

// Called under m_mutex, so two callers cannot both start a thread.
void TimerService::EnsureThread() {
  if (!m_thread.joinable()) m_thread = std::thread{[this] { Run(); }};
}

UINT TimerService::Add(UINT delay, LPTIMECALLBACK proc, DWORD_PTR user, bool periodic) {
  std::lock_guard lock{m_mutex};
  UINT id = m_nextId++;
  // 0 is skipped on wrap-around, as timeSetEvent returns it for failure.
  if (m_nextId == 0) m_nextId = 1;
  int64_t period = static_cast<int64_t>(delay) * 1000000;
  // A timer set inside a callback counts from that callback's due time, so chained one-shots do
  // not drift: due at 100 ms but run at 103, a callback asking for 10 ms more gets 110, not 113.
  int64_t from = t_callbackDueNs ? *t_callbackDueNs : NowNs();
  m_timers[id] = Timer{proc, user, period, from + period, periodic};
  NoteNextDue();
  EnsureThread();
  m_wake.notify_all();
  return id;
}

bool TimerService::Kill(UINT id) {
  // Every period is taken under this lock just before its callback, so none
  // starts after this; a callback already running is not waited for.
  std::lock_guard lock{m_mutex};
  bool killed = m_timers.erase(id) != 0;
  NoteNextDue();
  return killed;
}

// Needs m_mutex, and must follow every change to the timers or their due times: the host reads
// this value without the lock to see whether a batch is worthwhile. INT64_MAX means no timers.
void TimerService::NoteNextDue() {
  int64_t next = INT64_MAX;
  for (auto& [id, timer] : m_timers) next = std::min(next, timer.dueNs);
  m_nextDueNs.store(next, std::memory_order_release);
}

// Earliest first, so overdue periods of several timers interleave: with periods of 10 and 15 ms
// and 29 ms gone, the order is 10, 15, 20.
std::optional<TimerService::Tick> TimerService::TakeDue(int64_t nowNs) {
  auto next = m_timers.end();
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
    if (it->second.dueNs <= nowNs && (next == m_timers.end() || it->second.dueNs < next->second.dueNs)) next = it;
  if (next == m_timers.end()) return std::nullopt;
  return TakeNextOf(next->first);
}

std::optional<TimerService::Tick> TimerService::TakeNextOf(UINT id) {
  auto found = m_timers.find(id);
  if (found == m_timers.end()) return std::nullopt;
  // Copied before the due time moves on, so the tick carries its own period's time. A one-shot has
  // left the map before its callback runs, and killing it from there reports failure.
  Tick tick{id, found->second};
  if (tick.timer.periodic)
    found->second.dueNs += tick.timer.periodNs;  // keeps the schedule: missed periods follow back to back
  else
    m_timers.erase(found);
  NoteNextDue();
  return tick;
}

void TimerService::Deliver(const Tick& tick) {
  t_callbackDueNs = tick.timer.dueNs;
  tick.timer.proc(tick.id, 0, tick.timer.user, 0, 0);
  t_callbackDueNs.reset();
}

void TimerService::SetManual(bool manual) {
  {
    std::lock_guard lock{m_mutex};
    m_manual = manual;
    m_manualNowNs = MonotonicNs();
    // Every timer starts a full period afresh, so time spent in the other mode does not return as
    // a burst of missed periods.
    for (auto& [id, timer] : m_timers) timer.dueNs = m_manualNowNs + timer.periodNs;
    NoteNextDue();
  }
  m_wake.notify_all();
}

void TimerService::RunManualTick() {
  // The ids are copied because callbacks may change the map: a timer killed meanwhile is skipped,
  // one added waits for the next tick. The manual clock itself does not move here.
  std::vector<UINT> ids;
  {
    std::lock_guard lock{m_mutex};
    for (auto& [id, timer] : m_timers) ids.push_back(id);
  }
  for (UINT id : ids) {
    std::optional<Tick> tick;
    {
      std::lock_guard lock{m_mutex};
      tick = TakeNextOf(id);
    }
    if (tick) Deliver(*tick);
  }
}

void TimerService::RunManualFor(int64_t elapsedNs) {
  int64_t now;
  {
    std::lock_guard lock{m_mutex};
    // The clock jumps to the end before the first callback. A timer set by a callback still counts
    // from its due time and may fall within the same call: over 50 ms, a one-shot at 20 that sets
    // another 20 ms on sees that one run too, at 40.
    now = m_manualNowNs += elapsedNs;
  }
  for (;;) {
    std::optional<Tick> tick;
    {
      std::lock_guard lock{m_mutex};
      tick = TakeDue(now);
    }
    if (!tick) return;
    Deliver(*tick);
  }
}

int64_t TimerService::ManualNowNs() {
  std::lock_guard lock{m_mutex};
  return m_manualNowNs;
}

void UseTimerThreadSettings() {
  // Like Windows' multimedia timer thread, run above ordinary threads where
  // the system allows it (the lowest real-time priority); otherwise as we are.
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
}

void TimerService::RunBatch(int64_t nowNs) {
  std::lock_guard batch{m_batchMutex};
  // A callback runs under the album's own locks, which the UI thread takes:
  // it may post to a window, never wait for one.
  HoldingUiSharedLock inCallbacks{"a multimedia timer callback's locks"};
  for (;;) {
    std::optional<Tick> tick;
    {
      std::lock_guard lock{m_mutex};
      if (m_manual) return;
      tick = TakeDue(nowNs);
    }
    if (!tick) return;
    Deliver(*tick);
  }
}

void TimerService::FollowOutput(int64_t nextBlockNs, int64_t blockNs) {
  m_outputBlockNs.store(blockNs, std::memory_order_relaxed);
  m_outputNextNs.store(nextBlockNs, std::memory_order_relaxed);
}

int64_t TimerService::NextBatchNs(int64_t batchStart) const {
  const int64_t next = m_outputNextNs.load(std::memory_order_relaxed);
  const int64_t block = m_outputBlockNs.load(std::memory_order_relaxed);
  // A block more than a block late: the output has stalled, and the song
  // goes on by the timer's own rhythm until it comes back.
  if (m_manual || next == 0 || block <= 0 || next + block < batchStart) return batchStart + kBatchNs;
  int64_t at = next - kLeadNs;
  while (at < batchStart + block / 2) at += block;
  return at;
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
    int64_t batchStart = NowNs();
    lock.unlock();
    RunBatch(batchStart);
    lock.lock();
    // Caught up: sleep to the next period, but begin no batch before the next
    // batch's time; a new timer wakes us.
    int64_t next = m_nextDueNs.load(std::memory_order_relaxed);
    if (!m_quit && !m_manual && next != INT64_MAX) WaitUntil(lock, std::max(next, NextBatchNs(batchStart)));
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

// The timer thread keeps every period's due time whatever its wake-ups, so a
// requested resolution changes nothing; the calls only validate their period.
MMRESULT timeBeginPeriod(UINT period) {
  return period >= platform::media::kPeriodMin && period <= platform::media::kPeriodMax ? TIMERR_NOERROR
                                                                                       : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT period) { return timeBeginPeriod(period); }

UINT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags) {
  if (!proc || delay < platform::media::kPeriodMin || delay > platform::media::kPeriodMax) return 0;
  // With these flags proc would be an event handle, not a function to call.
  if (flags & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) return 0;
  return TimerService::Instance().Add(delay, proc, user, (flags & TIME_PERIODIC) != 0);
}

MMRESULT timeKillEvent(UINT id) {
  return TimerService::Instance().Kill(id) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
}
