// SPDX-License-Identifier: GPL-3.0-or-later
// MessageBeep heard through SDL's disk audio driver: at once, without
// blocking the caller, a falling two-tone chime that stops by itself.
#include <gtest/gtest.h>

#include "tests/support/raw_audio.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(MessageBeepTest, ChimesAtOnceAndStops) {
  const test_support::ScratchDirectory scratch{"beep"};
  const std::string file = (scratch / "output.raw").string();
  auto marks = RunAudioScenario(BEEP_SCENARIO, file);
  RawAudio audio = RawAudio::Load(file);

  ASSERT_EQ(marks["exit"], 0) << "MessageBeep returns TRUE";
  EXPECT_LT(marks["took_ms"], 100) << "the caller does not wait for the 180 ms chime";
  int64_t onset = audio.FirstSound(marks["beep"]);
  ASSERT_GE(onset, 0) << "the chime is heard";
  EXPECT_LT(onset - marks["beep"], 40 * kMs);
  // Onsets are found to within one 10 ms window; the bands stay clear of that.
  EXPECT_NEAR(audio.Frequency(onset + 15 * kMs, onset + 60 * kMs), 880, 45);
  EXPECT_NEAR(audio.Frequency(onset + 90 * kMs, onset + 170 * kMs), 660, 35);
  EXPECT_LT(audio.Rms(onset + 250 * kMs, marks["end"]), 1e-4) << "over within a quarter of a second";
}

}  // namespace
