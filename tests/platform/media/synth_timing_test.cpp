// SPDX-License-Identifier: GPL-3.0-or-later
// The software synthesiser driven block by block, with no audio output in the
// way: a message from a timer callback sounds at its due time plus the output
// latency, to FluidSynth's block of 64 frames, and a flood of messages is
// applied whole and in order. And the clock that places the output's blocks.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/block_clock.h"
#include "platform/media/midi_device.h"
#include "platform/media/testing.h"
#include "platform/win32.h"

namespace hooks = platform::media::testing;

namespace {

// Before anything opens the audio output: no driver by that name, so no audio
// thread renders the synthesiser but the test.
const bool g_noAudioOutput = setenv("SDL_AUDIODRIVER", "none", 1) == 0;

constexpr int kRate = 44100;
constexpr int kBlock = 441;
constexpr int64_t kMs = 1000000;
constexpr double kNsPerFrame = 1e9 / kRate;

HMIDIOUT g_out = nullptr;
DWORD g_timedMessage = 0;

void CALLBACK SendTimed(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { midiOutShortMsg(g_out, g_timedMessage); }

class SynthTimingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(g_noAudioOutput);
    ASSERT_EQ(midiOutOpen(&g_out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    for (int i = 0; i < 500 && !hooks::SynthesiserReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  static void TearDownTestSuite() { midiOutClose(g_out); }
  void SetUp() override {
    if (access("/usr/share/sounds/sf2/TimGM6mb.sf2", R_OK) != 0) GTEST_SKIP() << "no SoundFont installed";
    ASSERT_TRUE(hooks::SynthesiserReady());
    hooks::SetTimersManual(true);
  }
  void TearDown() override { hooks::SetTimersManual(false); }

  // Blocks of output from startNs on; the left channel.
  std::vector<float> Render(int64_t startNs, int blocks) {
    std::vector<float> left;
    std::vector<float> stereo(kBlock * 2);
    for (int b = 0; b < blocks; ++b) {
      std::fill(stereo.begin(), stereo.end(), 0.0f);
      hooks::MixSynthesiser(stereo.data(), kBlock, startNs + static_cast<int64_t>(b * kBlock * kNsPerFrame));
      for (int i = 0; i < kBlock; ++i) left.push_back(stereo[2 * i]);
    }
    return left;
  }

  // Silences the synthesiser and renders until it has rung out.
  void Quieten(int64_t& clockNs) {
    midiOutReset(g_out);
    Render(clockNs, 60);
    clockNs += 60 * kBlock * static_cast<int64_t>(kNsPerFrame);
  }
};

TEST_F(SynthTimingTest, ATimedNoteSoundsAtItsDueTimePlusTheLatency) {
  int64_t clockNs = hooks::MonotonicNs();
  Quieten(clockNs);
  for (double dueMs : {1.0, 4.7, 10.0, 13.3, 27.9}) {
    SCOPED_TRACE(dueMs);
    // The song's clock and the output's start together; the note is due dueMs later.
    int64_t start = hooks::ManualTimerNowNs();
    g_timedMessage = 0x99 | (37 << 8) | (127 << 16);  // side stick: sounds from its first frame
    UINT wholeMs = static_cast<UINT>(std::floor(dueMs));
    timeSetEvent(wholeMs, 0, SendTimed, 0, TIME_ONESHOT);
    hooks::RunTimersFor(wholeMs * kMs);
    std::vector<float> heard = Render(start, 8);
    size_t onset = 0;
    while (onset < heard.size() && std::fabs(heard[onset]) < 1e-3f) ++onset;
    ASSERT_LT(onset, heard.size()) << "the note sounds";
    double expected = double(wholeMs * kMs + platform::media::kOutputLatencyNs) / kNsPerFrame;
    EXPECT_NEAR(static_cast<double>(onset), expected, 64) << "frames";
    Quieten(clockNs);
  }
}

TEST_F(SynthTimingTest, AFloodOfMessagesIsAppliedWholeAndInOrder) {
  int64_t clockNs = hooks::MonotonicNs();
  // Sent at once, far more than a block takes, before anything is rendered.
  for (int i = 0; i < 40000; ++i) midiOutShortMsg(g_out, 0xB0 | (7 << 8) | ((i % 100) << 16));
  midiOutShortMsg(g_out, 0xB0 | (7 << 8) | (111 << 16));
  Render(clockNs, 1);
  EXPECT_EQ(hooks::SynthesiserController(0, 7), 111);

  // Timed, from one batch of callbacks: each period's value in turn.
  g_timedMessage = 0xB1 | (7 << 8) | (5 << 16);
  int64_t start = hooks::ManualTimerNowNs();
  UINT id = timeSetEvent(1, 0, SendTimed, 0, TIME_PERIODIC);
  hooks::RunTimersFor(20000 * kMs);
  g_timedMessage = 0xB1 | (7 << 8) | (99 << 16);
  hooks::RunTimersFor(1 * kMs);
  timeKillEvent(id);
  // The synthesiser renders a block ahead: this block and the next end before the last value's time.
  Render(start + 20000 * kMs + platform::media::kOutputLatencyNs - 25 * kMs, 1);
  EXPECT_EQ(hooks::SynthesiserController(1, 7), 5) << "the last value is not due yet";
  Render(start + 20000 * kMs + platform::media::kOutputLatencyNs + 5 * kMs, 1);
  EXPECT_EQ(hooks::SynthesiserController(1, 7), 99);
}

// Half a minute in which nothing was rendered (the output held up, as in a
// long modal loop): a song of organ notes, one every 100 ms, each released
// 50 ms on. Its notes have all passed; sounding them at once would start 300
// voices in one block, flood FluidSynth's 64 and have it report so. They are
// not sounded, and the song goes on from where it is.
int g_step = 0;

void CALLBACK PlayOrgan(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  const DWORD note = 48 + static_cast<DWORD>(g_step / 2 % 24);
  midiOutShortMsg(g_out, (g_step % 2 == 0 ? 0x90u : 0x80u) | (note << 8) | (100u << 16));
  ++g_step;
}

TEST_F(SynthTimingTest, NotesLongPastAreNotSoundedAllAtOnce) {
  int64_t clockNs = hooks::MonotonicNs();
  Quieten(clockNs);
  midiOutShortMsg(g_out, 0xC0 | (19 << 8));  // church organ: sounds while held
  const int64_t errors = hooks::SynthesiserErrors();
  int64_t start = hooks::ManualTimerNowNs();
  UINT id = timeSetEvent(50, 0, PlayOrgan, 0, TIME_PERIODIC);
  hooks::RunTimersFor(30000 * kMs);
  timeKillEvent(id);
  // Rendered now, when the last note is due: it alone sounds.
  Render(start + 30000 * kMs + platform::media::kOutputLatencyNs - 10 * kMs, 4);
  EXPECT_EQ(hooks::SynthesiserErrors(), errors);
  EXPECT_LE(hooks::SynthesiserVoices(), 8);
  midiOutShortMsg(g_out, 0xC0);
  Quieten(clockNs);
}

// Blocks of 20 ms (882 frames at 44100 Hz), given where the wall clock puts
// each, start where the last ended: wake-ups the driver gets late, or a
// driver slower than real time, never move them; a driver ahead is drawn back
// gently, or set back at once before it would outrun what has been sent.
TEST(BlockClock, BlocksStartWhereTheLastEnded) {
  struct Wall {
    double ms;
    bool resumed{false};
  };
  struct Case {
    std::string name;
    std::vector<Wall> walls;
    std::vector<double> startsMs;
  };
  const std::vector<Case> cases{
      {"late wake-ups", {{0, true}, {25}, {41}, {90}, {80}}, {0, 20, 40, 60, 80}},
      {"a driver 3 % slow", {{0, true}, {20.6}, {41.2}, {61.8}, {82.4}}, {0, 20, 40, 60, 80}},
      {"a little ahead: 500 ppm back a block", {{0, true}, {20}, {38}, {58}}, {0, 20, 39.99, 59.98}},
      {"over 4 ms ahead: set back", {{0, true}, {20}, {35}, {55}}, {0, 20, 35, 55}},
      {"resumed after a pause", {{0, true}, {20}, {500, true}, {520}}, {0, 20, 500, 520}},
  };
  const int64_t base = 1000000000000;  // any moment of the monotonic clock
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::media::BlockClock clock;
    std::vector<double> starts;
    for (const Wall& wall : c.walls)
      starts.push_back(double(clock.NextBlockStart(base + int64_t(wall.ms * kMs), 882, kRate, wall.resumed) - base) / kMs);
    ASSERT_EQ(starts.size(), c.startsMs.size());
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.startsMs[i], 0.0005) << "block " << i;
  }
}

}  // namespace
