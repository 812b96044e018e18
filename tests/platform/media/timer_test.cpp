// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/testing.h"
#include "platform/media/timer_service.h"
#include "platform/win32.h"

using platform::media::testing::MonotonicNs;

namespace {

// Lets real time pass while the timer thread works: a test sets a timer, sleeps, kills it and then
// examines what its callbacks recorded. The bounds are therefore loose where a busy machine can
// delay a thread, and exact where the schedule itself is checked.
void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds{ms}); }

TEST(MultimediaTimer, Capabilities) {
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(caps.wPeriodMax, 1000000u);
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
  // Four bytes are too few for the two UINTs of TIMECAPS.
  EXPECT_EQ(timeGetDevCaps(&caps, 4), TIMERR_NOCANDO);
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
  EXPECT_EQ(timeKillEvent(12345), MMSYSERR_INVALPARAM);
}

TEST(MultimediaTimer, TimeGetTimeIsAMonotonicMillisecondClock) {
  DWORD first = timeGetTime();
  Sleep(20);
  // Unsigned subtraction stays right even if the millisecond count wraps past 2^32 between the two
  // readings.
  DWORD elapsed = timeGetTime() - first;
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 200u);
}

// Shared by the test thread and the timer thread. The vectors grow together under the mutex, so
// index k means the same callback in each; the atomics are read without it. A timer holds a bare
// pointer to this object, so it must outlive the callbacks.
struct Calls {
  std::mutex mutex;
  std::vector<int64_t> times;
  std::vector<int64_t> dueTimes;
  std::vector<std::thread::id> threads;
  std::vector<std::string> threadNames;
  std::atomic<int> count{0};
  std::atomic<int> killAt{0};
  std::atomic<int> sleepMs{0};
  std::atomic<bool> running{false};
  UINT id{0};
};

// Raises running first and lowers it last, so a test can catch a callback in the middle. The mutex
// is released before the kill and the sleep, so neither holds up a reader.
void CALLBACK Record(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* calls = reinterpret_cast<Calls*>(user);
  calls->running = true;
  {
    std::lock_guard lock{calls->mutex};
    calls->times.push_back(MonotonicNs());
    // Outside a timer callback there is no due time; -1 would then break the exact spacing the
    // tests check.
    calls->dueTimes.push_back(platform::media::CallbackDueNs().value_or(-1));
    calls->threads.push_back(std::this_thread::get_id());
    // Linux thread names take at most 16 bytes with the terminator; a smaller buffer could make
    // the call fail.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    calls->threadNames.push_back(name);
  }
  int count = ++calls->count;
  // Counting starts at 1, so a killAt of 0 never matches and the timer runs on.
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
  // 400 ms hold about 400 periods; the margin allows for a late start and a last batch not yet
  // run.
  ASSERT_GE(calls.times.size(), 300u);
  // Every period, each seeing its own due time, exactly 1 ms after the last:
  // the schedule does not drift however late the thread wakes.
  EXPECT_NEAR(double(calls.dueTimes[0] - set) / 1e6, 1.0, 0.5);
  int wakeUps = 1;
  for (size_t k = 1; k < calls.times.size(); ++k) {
    ASSERT_EQ(calls.dueTimes[k] - calls.dueTimes[k - 1], 1000000) << "period " << k;
    EXPECT_GE(calls.times[k], calls.dueTimes[k]) << "never before its time";
    // Callbacks of one batch follow each other closely, so a gap above 0.5 ms counts as a new
    // wake-up. Batches of 20 ms give about 20 in 400 ms, a wake-up per period about 400; the limit
    // of 80 tells them apart.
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
  // Three times the 20 ms allowed for the kill below, so a kill that waited for the callback would
  // normally show.
  calls.sleepMs = 60;
  UINT id = timeSetEvent(1, 0, Record, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
  while (!calls.running) Sleep(1);
  int64_t before = MonotonicNs();
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_LT(double(MonotonicNs() - before) / 1e6, 20.0) << "the running callback is not waited for";
  // The callback that was running may still finish; none may start after it.
  while (calls.running) Sleep(1);
  // Record counts before it sleeps, so the callback caught running is already included.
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
  // Once fired, a one-shot's id is no longer known.
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

// Whatever the audio output does, the callbacks run on the timer thread, every
// period once and in order. While it plays (a thread here tells the timers of
// a block every 20 ms, as the audio thread does), each batch runs about
// kLeadNs ahead of a block.
TEST(MultimediaTimer, CallbacksRunOnTheTimerThreadWhateverTheOutputDoes) {
  using platform::media::TimerService;
  constexpr int64_t kBlockNs = 20000000;
  enum class Output { Playing, Paused, Stalled, None };
  struct Case {
    const char* name;
    Output output;
  };
  for (Case c : {Case{"playing", Output::Playing}, Case{"paused", Output::Paused},
                 Case{"stalled", Output::Stalled}, Case{"none", Output::None}}) {
    SCOPED_TRACE(c.name);
    auto& timers = TimerService::Instance();
    Calls calls;
    std::vector<int64_t> blocks;
    // Playing, paused and stalled all begin with one announced block. Paused withdraws it at once
    // with zeros, stalled never announces another, and playing renews it in the loop; none makes
    // no announcement before its timer is set.
    if (c.output != Output::None) timers.FollowOutput(MonotonicNs() + kBlockNs, kBlockNs);
    if (c.output == Output::Paused) timers.FollowOutput(0, 0);
    UINT id = timeSetEvent(1, 0, Record, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
    int64_t block = MonotonicNs() + kBlockNs;
    for (int i = 0; i < 15; ++i) {
      // Waiting for an absolute time keeps a late wake-up from shifting later blocks. It relies on
      // MonotonicNs and steady_clock counting from the same origin.
      std::this_thread::sleep_until(std::chrono::steady_clock::time_point{std::chrono::nanoseconds{block}});
      if (c.output == Output::Playing) {
        blocks.push_back(block);
        timers.FollowOutput(block + kBlockNs, kBlockNs);
      }
      block += kBlockNs;
    }
    timeKillEvent(id);
    // The service is one instance shared by the cases, so the output is withdrawn before the next
    // one starts.
    timers.FollowOutput(0, 0);
    std::lock_guard lock{calls.mutex};
    // Fifteen blocks of 20 ms last 300 ms, about 300 periods.
    ASSERT_GE(calls.times.size(), 250u);
    for (size_t k = 0; k < calls.times.size(); ++k) {
      ASSERT_EQ(calls.threadNames[k], "mm-timer") << "period " << k;
      if (k > 0) {
        ASSERT_EQ(calls.dueTimes[k] - calls.dueTimes[k - 1], 1000000) << "period " << k;
      }
    }
    if (c.output != Output::Playing) continue;
    // How long before the block that follows it each batch began (its first
    // callback more than 5 ms after the one before), the median of them.
    std::vector<int64_t> leads;
    for (size_t k = 1; k < calls.times.size(); ++k) {
      if (calls.times[k] - calls.times[k - 1] < 5000000) continue;
      // Finds the first block strictly after the batch began: with blocks at 20 and 40 ms, a batch
      // at 32 ms has a lead of 8 ms. A batch after the last block has none and is left out.
      auto next = std::upper_bound(blocks.begin(), blocks.end(), calls.times[k]);
      if (next != blocks.end()) leads.push_back(*next - calls.times[k]);
    }
    ASSERT_GE(leads.size(), 8u);
    // Only the middle element needs its sorted place, and a few delayed wake-ups hardly move it,
    // as they would an average.
    std::nth_element(leads.begin(), leads.begin() + leads.size() / 2, leads.end());
    const double leadMs = double(leads[leads.size() / 2]) / 1e6;
    EXPECT_GT(leadMs, double(TimerService::kLeadNs) / 1e6 - 4);
    EXPECT_LT(leadMs, double(TimerService::kLeadNs) / 1e6 + 2);
  }
}

}  // namespace
