// SPDX-License-Identifier: GPL-3.0-or-later
// The timer's batches on the test's own clock: every period that came due
// runs once, in order, and what its callback sends carries its due time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/testing.h"
#include "platform/win32.h"

namespace hooks = platform::media::testing;

namespace {

constexpr int64_t kMs = 1000000;

HMIDIOUT g_out = nullptr;

struct Heard {
  int timer;
  int64_t dueMs;  // from the moment the timers were set
  bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* os) { *os << "{" << heard.timer << ", " << heard.dueMs << "}"; }

// Each callback sends a note named after its timer: the recording shows which
// ran, in what order, stamped with which due time.
void CALLBACK SendNote(UINT, UINT, DWORD_PTR note, DWORD_PTR, DWORD_PTR) {
  midiOutShortMsg(g_out, 0x90 | (static_cast<DWORD>(note) << 8) | (1 << 16));
}

class TimerBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks::UseRecordingMidiDevices({"Recorder"});
    ASSERT_EQ(midiOutOpen(&g_out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    hooks::SetTimersManual(true);
    m_start = hooks::ManualTimerNowNs();
  }
  void TearDown() override {
    KillAll();
    hooks::SetTimersManual(false);
    midiOutClose(g_out);
    hooks::UseRecordingMidiDevices({});
  }

  void Set(UINT periodMs, LPTIMECALLBACK proc, DWORD_PTR user) {
    m_ids.push_back(timeSetEvent(periodMs, 0, proc, user, TIME_PERIODIC));
  }
  void KillAll() {
    for (UINT id : m_ids) timeKillEvent(id);
    m_ids.clear();
  }

  std::vector<Heard> HeardSoFar() const {
    std::vector<Heard> heard;
    for (const auto& message : hooks::RecordedMessages(0))
      heard.push_back({message.data1, (message.dueNs - m_start) / kMs});
    return heard;
  }

  int64_t m_start{0};
  std::vector<UINT> m_ids;
};

TEST_F(TimerBatchTest, ABatchRunsEveryPeriodComeDueInOrderWithItsDueTime) {
  struct Case {
    std::string name;
    std::vector<UINT> periodsMs;     // timer i sends note i
    std::vector<int64_t> batchesMs;  // the clock moves on by these, one batch each
    std::vector<Heard> expected;
  };
  const std::vector<Case> cases{
      {"one period a batch", {1}, {1, 1}, {{0, 1}, {0, 2}}},
      {"a batch of ten periods", {1}, {10}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}}},
      {"none due yet", {10}, {9}, {}},
      {"due at the batch's very end", {10}, {9, 1}, {{0, 10}}},
      {"a long stall is caught up", {7}, {30}, {{0, 7}, {0, 14}, {0, 21}, {0, 28}}},
      {"two timers by due time, the older first on a tie", {3, 2}, {7}, {{1, 2}, {0, 3}, {1, 4}, {0, 6}, {1, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hooks::ClearRecordings();
    m_start = hooks::ManualTimerNowNs();
    for (size_t i = 0; i < c.periodsMs.size(); ++i) Set(c.periodsMs[i], SendNote, i);
    for (int64_t ms : c.batchesMs) hooks::RunTimersFor(ms * kMs);
    EXPECT_EQ(HeardSoFar(), c.expected);
    KillAll();
  }
}

// At its third period a timer kills itself and sets another, as the sequencer
// does at the end of its song: the new one's periods follow on from the old
// one's due time within the same batch, and the old one runs no more.
UINT g_successor = 0;
int g_calls = 0;

void CALLBACK KillAndRearm(UINT id, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  SendNote(id, 0, 0, 0, 0);
  if (++g_calls == 3) {
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    g_successor = timeSetEvent(2, 0, SendNote, 1, TIME_PERIODIC);
  }
}

TEST_F(TimerBatchTest, ACallbackKillsItsTimerAndSetsTheNextWithoutASeam) {
  Set(1, KillAndRearm, 0);
  hooks::RunTimersFor(10 * kMs);
  m_ids.push_back(g_successor);
  EXPECT_EQ(HeardSoFar(), (std::vector<Heard>{{0, 1}, {0, 2}, {0, 3}, {1, 5}, {1, 7}, {1, 9}}));
  hooks::RunTimersFor(2 * kMs);
  EXPECT_EQ(HeardSoFar().back(), (Heard{1, 11}));
  EXPECT_EQ(g_calls, 3);
}

TEST_F(TimerBatchTest, MessagesSentOutsideACallbackGoAtOnce) {
  midiOutShortMsg(g_out, 0x90 | (60 << 8) | (1 << 16));
  ASSERT_EQ(hooks::RecordedCount(0), 1u);
  EXPECT_EQ(hooks::RecordedMessages(0)[0].dueNs, 0);
}

}  // namespace
