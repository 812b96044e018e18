// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/testing.h"
#include "platform/media/timer_service.h"
#include "platform/win32.h"

using platform::media::testing::MonotonicNs;

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds{ms}); }

TEST(MultimediaTimer, Capabilities) {
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(caps.wPeriodMax, 1000000u);
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
  EXPECT_EQ(timeGetDevCaps(&caps, 4), TIMERR_NOCANDO);
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
  EXPECT_EQ(timeKillEvent(12345), MMSYSERR_INVALPARAM);
}

TEST(MultimediaTimer, TimeGetTimeIsAMonotonicMillisecondClock) {
  DWORD first = timeGetTime();
  Sleep(20);
  DWORD elapsed = timeGetTime() - first;
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 200u);
}

struct Calls {
  std::mutex mutex;
  std::vector<int64_t> times;
  std::vector<int64_t> dueTimes;
  std::vector<std::thread::id> threads;
  std::atomic<int> count{0};
  std::atomic<int> killAt{0};
  std::atomic<int> sleepMs{0};
  std::atomic<bool> running{false};
  UINT id{0};
};

void CALLBACK Record(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* calls = reinterpret_cast<Calls*>(user);
  calls->running = true;
  {
    std::lock_guard lock{calls->mutex};
    calls->times.push_back(MonotonicNs());
    calls->dueTimes.push_back(platform::media::CallbackDueNs().value_or(-1));
    calls->threads.push_back(std::this_thread::get_id());
  }
  int count = ++calls->count;
  if (count == calls->killAt) {
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  }
  if (calls->sleepMs) Sleep(calls->sleepMs);
  calls->running = false;
}

TEST(MultimediaTimer, PeriodsComeInBatchesOnAnExactSchedule) {
  Calls calls;
  int64_t set = MonotonicNs();
  UINT id = timeSetEvent(1, 0, Record, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  Sleep(400);
  timeKillEvent(id);
  std::lock_guard lock{calls.mutex};
  ASSERT_GE(calls.times.size(), 300u);
  // Every period, each seeing its own due time, exactly 1 ms after the last:
  // the schedule does not drift however late the thread wakes.
  EXPECT_NEAR(double(calls.dueTimes[0] - set) / 1e6, 1.0, 0.5);
  int wakeUps = 1;
  for (size_t k = 1; k < calls.times.size(); ++k) {
    ASSERT_EQ(calls.dueTimes[k] - calls.dueTimes[k - 1], 1000000) << "period " << k;
    EXPECT_GE(calls.times[k], calls.dueTimes[k]) << "never before its time";
    if (calls.times[k] - calls.times[k - 1] > 500000) ++wakeUps;
  }
  // About one wake-up per 20 ms batch (a busy machine may split a batch).
  EXPECT_LT(wakeUps, 80) << "the thread wakes in batches, not every period";
}

TEST(MultimediaTimer, ACallbackMayKillItsOwnTimer) {
  Calls calls;
  calls.killAt = 3;
  ASSERT_NE(timeSetEvent(1, 0, Record, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC), 0u);
  Sleep(50);
  EXPECT_EQ(calls.count, 3);
}

TEST(MultimediaTimer, KillNeverWaitsButNoCallbackStartsAfterIt) {
  Calls calls;
  calls.sleepMs = 60;
  UINT id = timeSetEvent(1, 0, Record, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
  while (!calls.running) Sleep(1);
  int64_t before = MonotonicNs();
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_LT(double(MonotonicNs() - before) / 1e6, 20.0) << "the running callback is not waited for";
  // The callback that was running may still finish; none may start after it.
  while (calls.running) Sleep(1);
  int countAtKill = calls.count;
  Sleep(150);
  EXPECT_EQ(calls.count, countAtKill);
}

TEST(MultimediaTimer, OneShotFiresOnce) {
  Calls calls;
  int64_t start = MonotonicNs();
  UINT id = timeSetEvent(15, 0, Record, reinterpret_cast<DWORD_PTR>(&calls), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  Sleep(60);
  ASSERT_EQ(calls.count, 1);
  EXPECT_GE(double(calls.times[0] - start) / 1e6, 15.0);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

// The audio thread runs the batches while it plays: every period once, in
// order, on the host's thread; when it stops, the timer thread goes on.
TEST(MultimediaTimer, AHostRunsTheBatchesUntilItStops) {
  auto& timers = platform::media::TimerService::Instance();
  Calls calls;
  UINT id = timeSetEvent(1, 0, Record, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
  for (int block = 0; block < 15; ++block) {
    Sleep(20);
    timers.RunBatchAsHost(MonotonicNs());
  }
  timers.HostStopped();
  Sleep(100);
  timeKillEvent(id);
  std::lock_guard lock{calls.mutex};
  ASSERT_GE(calls.times.size(), 350u);
  size_t hosted = 0;
  for (size_t k = 0; k < calls.times.size(); ++k) {
    if (k > 0) {
      ASSERT_EQ(calls.dueTimes[k] - calls.dueTimes[k - 1], 1000000) << "period " << k;
    }
    hosted += calls.threads[k] == std::this_thread::get_id();
  }
  EXPECT_GT(hosted, 250u) << "the host ran the batches";
  EXPECT_NE(calls.threads.back(), std::this_thread::get_id()) << "the timer thread took over";
}

}  // namespace
