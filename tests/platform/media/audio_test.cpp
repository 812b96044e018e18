// SPDX-License-Identifier: GPL-3.0-or-later
// The real audio path, heard through SDL's disk driver: the synthesiser, its
// reset, a synthesiser without a SoundFont, the sound effects, and the output
// pausing while nothing plays, and closing when that lasts.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/raw_audio.h"
#include "tests/support/scratch_directory.h"

namespace {

// Under ThreadSanitizer an opening comes up more slowly: midiOutOpen starts
// its threads later, and an output opened again writes up to three more
// blocks of silence before its first mixed block, so a sound lands that much
// later in the recording than the frames counted at the call (in a plain
// build, on the frame). The bounds on openings get 60 ms more there, and only
// there.
#if defined(__SANITIZE_THREAD__)
constexpr int64_t kSlowerOpeningMs = 60;
#else
constexpr int64_t kSlowerOpeningMs = 0;
#endif

class AudioTest : public ::testing::Test {
 protected:
  std::map<std::string, int64_t> Run(const std::string& scenario) {
    auto marks = RunAudioScenario(std::string{AUDIO_SCENARIO} + " " + scenario, m_file);
    m_audio = RawAudio::Load(m_file);
    return marks;
  }

  // The square beep begins at full level: its first sample is the first sound
  // after the silence, where the call fell (give or take what a busy machine
  // adds to the wake-up of the audio thread).
  void ExpectBeepFromItsFirstSample(int64_t called, int64_t lateMs = 0) {
    int64_t beep = called - 30 * kMs;
    while (beep < m_audio.Frames() && m_audio.samples[2 * beep] == 0) ++beep;
    EXPECT_GE(beep, called - 40 * kMs);
    EXPECT_LE(beep, called + (40 + lateMs) * kMs);
    EXPECT_GT(m_audio.samples[2 * beep], 0.7 * 32767) << "not faded in, not cut";
    EXPECT_NEAR(m_audio.Frequency(beep, beep + 90 * kMs), 1000, 40);
    EXPECT_LT(m_audio.Rms(called - 200 * kMs, called - 30 * kMs), 1e-4) << "silent before it";
  }

  void ExpectNoteFrom(int64_t called, int64_t lateMs = 0) {
    int64_t note = m_audio.FirstSound(called - 30 * kMs);
    ASSERT_GE(note, 0) << "the note wakes the output";
    EXPECT_GE(note, called - 40 * kMs);
    EXPECT_LE(note, called + (40 + lateMs) * kMs);
    EXPECT_GT(m_audio.Rms(note, note + 100 * kMs), 0.01);
  }

  test_support::ScratchDirectory m_scratch{"audio"};
  std::string m_file{(m_scratch / "output.raw").string()};
  RawAudio m_audio;
};

bool HaveSoundFont() { return access("/usr/share/sounds/sf2/TimGM6mb.sf2", R_OK) == 0; }

TEST_F(AudioTest, SynthesiserPlaysAndResetSilencesAtOnce) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no SoundFont installed";
  auto marks = Run("note");
  ASSERT_EQ(marks["exit"], 0);
  int64_t onset = m_audio.FirstSound(marks["on"]);
  ASSERT_GE(onset, 0) << "the note is heard";
  EXPECT_LT(onset - marks["on"], 50 * kMs) << "and heard soon";
  EXPECT_GT(m_audio.Rms(onset, onset + 200 * kMs), 0.003);
  EXPECT_LT(m_audio.Rms(0, marks["on"]), 1e-4) << "nothing before it";
  EXPECT_LT(m_audio.Rms(marks["reset"] + 50 * kMs, marks["end"]), 1e-4) << "silent within 50 ms of the reset";
}

TEST_F(AudioTest, WithoutSoundFontTheDeviceOpensAndIsSilent) {
  auto marks = Run("nofont");
  ASSERT_EQ(marks["exit"], 0) << "midiOutOpen succeeds";
  ASSERT_GT(m_audio.Frames(), 500 * kMs) << "the output ran";
  EXPECT_EQ(m_audio.Rms(0, m_audio.Frames()), 0.0);
}

TEST_F(AudioTest, AnEffectIsCutOffByTheNext) {
  auto marks = Run("effects");
  ASSERT_EQ(marks["exit"], 0);
  int64_t low = m_audio.FirstSound(marks["low"]);
  int64_t high = m_audio.FirstSound(marks["high"] + 1);
  ASSERT_GE(low, 0);
  EXPECT_LT(low - marks["low"], 30 * kMs);
  EXPECT_NEAR(m_audio.Frequency(low + 10 * kMs, low + 150 * kMs), 440, 20);
  // The high tone replaces the low one at once: 1000 Hz from its start, then
  // silence where the half-second low tone would still be playing.
  int64_t switchAt = marks["high"] + 30 * kMs;
  EXPECT_NEAR(m_audio.Frequency(switchAt, switchAt + 60 * kMs), 1000, 40);
  EXPECT_LT(m_audio.Rms(switchAt + 120 * kMs, low + 500 * kMs), 1e-4);
  EXPECT_GT(high, 0);
}

TEST_F(AudioTest, ACutSoundFadesOutInAFewMillisecondsWithoutAStep) {
  auto marks = Run("cut");
  ASSERT_EQ(marks["exit"], 0);
  const int64_t first = m_audio.FirstSound(marks["first"]);
  ASSERT_GE(first, 0);
  // Cut dead, the level (0.5) would be one step; the rise and the fade are
  // a 220th of it a sample.
  EXPECT_LT(m_audio.LargestStep(0, m_audio.Frames()), 0.01);
  // Between the cut and the stop, one sound: the one cut off is gone within
  // the block that starts the new one (10 ms) and its fade.
  const int64_t settled = marks["cut"] + 60 * kMs;
  EXPECT_NEAR(m_audio.Rms(settled, marks["stop"]), 0.5, 0.01);
  EXPECT_LT(m_audio.Rms(marks["stop"] + 60 * kMs, marks["end"]), 1e-4) << "the stop fades to silence too";
}

TEST_F(AudioTest, MemorySoundsLoopAreLeftPlayingByNoStopAndEndWhenPlayedThrough) {
  auto marks = Run("memory");
  ASSERT_EQ(marks["exit"], 0) << "SND_NOSTOP kept the loop, and found nothing playing once the last sound ended";
  // The 200 ms level (with its 10 ms rise) goes round: still sounding after twice its length.
  EXPECT_GT(m_audio.Rms(marks["loop"] + 400 * kMs, marks["cuts"]), 0.45);
  EXPECT_GT(m_audio.Rms(marks["done"] - 40 * kMs, marks["done"]), 0.3) << "SND_SYNC returns once the beep has sounded";
}

TEST_F(AudioTest, OutputPausesWhenIdleAndWakesForTheFirstSample) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no SoundFont installed";
  auto marks = Run("wake");
  ASSERT_EQ(marks["exit"], 0) << "the output paused after each sound";
  // Idle means no effect, no voice and the reverb rung out, then 300 ms more.
  EXPECT_LT(marks["paused_ms"], 900);
  EXPECT_EQ(marks["stalled"], 0) << "nothing is rendered while paused";
  // One buffer is 20 ms; a busy machine may add a little to the audio thread's wake-up.
  EXPECT_LT(marks["effect_us"], 30000) << "the first block after waking comes within about one buffer";
  EXPECT_LT(marks["note_us"], 30000);

  ExpectBeepFromItsFirstSample(marks["effect"]);
  ExpectNoteFrom(marks["note"]);
}

TEST_F(AudioTest, LongSilenceClosesTheOutputAndTheNextSoundOpensItAgain) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no SoundFont installed";
  auto marks = Run("close");  // closing after 100 ms paused
  ASSERT_EQ(marks["exit"], 0) << "the output closed after each sound";
  EXPECT_LT(marks["closed_ms"], 1500);
  EXPECT_GE(marks["threads_open"], 1);
  EXPECT_EQ(marks["threads_closed"], 0) << "no audio thread is left to wake";
  // Opening again happens on the mixer's worker while the sound waits; a
  // note then waits up to one more block, as the synthesiser renders two
  // 20 ms blocks a call.
  EXPECT_LT(marks["effect_us"], 50000 + kSlowerOpeningMs * 1000);
  EXPECT_LT(marks["note_us"], 70000 + kSlowerOpeningMs * 1000);

  ExpectBeepFromItsFirstSample(marks["effect"], kSlowerOpeningMs);
  ExpectNoteFrom(marks["note"], kSlowerOpeningMs);
}

TEST_F(AudioTest, CallsFromEveryThreadWhileTheOutputClosesAndOpensAgain) {
  auto marks = Run("race");
  ASSERT_EQ(marks["exit"], 0) << "nothing hung; the last effect played to its end";
  EXPECT_EQ(marks.count("hung"), 0u);
  EXPECT_GE(marks["closes"], 3) << "the output did close and open again meanwhile";
}

TEST_F(AudioTest, MessagesSentBeforeTheSynthesiserIsUpAreKept) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no SoundFont installed";
  auto marks = Run("early");
  ASSERT_EQ(marks["exit"], 0);
  // Loading the SoundFont takes 30 ms and more; a busy machine may stretch the
  // opening itself to several milliseconds.
  EXPECT_LT(marks["open_us"], 20000 + kSlowerOpeningMs * 1000)
      << "opening waits for neither the output nor the SoundFont";
  int64_t note = m_audio.FirstSound(0);
  ASSERT_GE(note, 0) << "the note sent at once is heard";
  EXPECT_LT(note, marks["ready"] + 40 * kMs) << "as soon as the SoundFont is in";

  marks = Run("earlyreset");
  ASSERT_EQ(marks["exit"], 0);
  ASSERT_GT(m_audio.Frames(), 400 * kMs);
  EXPECT_LT(m_audio.Rms(0, m_audio.Frames()), 1e-4) << "a reset and close that came first win";
}

}  // namespace
