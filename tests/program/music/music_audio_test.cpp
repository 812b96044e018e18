// SPDX-License-Identifier: GPL-3.0-or-later
// The song in real time through SDL's disk driver: audible while the
// application is active, gone within 50 ms of deactivation, and from its first
// bar again on activation; started again at its end while the output plays,
// by the timer's thread, never by the audio thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "midi_fixtures.h"
#include "tests/support/raw_audio.h"

namespace {


// An organ (sustained, never silent) holding a low C for a second, then a
// high C for a second.
Bytes TwoPartSong() {
  Bytes events{0x00, 0xC0, 0x13, 0x00, 0x90, 0x30, 0x64, 0x87, 0x40, 0x80, 0x30, 0x00,
               0x00, 0x90, 0x54, 0x64, 0x87, 0x40, 0x80, 0x54, 0x00};
  return Smf(0, 480, {events + kEndOfTrack});
}

TEST(MusicInRealTime, PlaysWhileActiveAndStartsAgainFromTheBeginning) {
  if (access("/usr/share/sounds/sf2/TimGM6mb.sf2", R_OK) != 0) GTEST_SKIP() << "no SoundFont installed";
  ScratchDirectory dir;
  dir.Write("Gumleaf5.mid", TwoPartSong());
  std::string file = (dir.Path() / "out.raw").string();
  auto marks = RunAudioScenario("cd '" + dir.Path().string() + "' && " + MUSIC_SCENARIO, file);
  ASSERT_EQ(marks["exit"], 0);
  RawAudio audio = RawAudio::Load(file);

  EXPECT_LT(audio.Rms(0, marks["started"]), 1e-4) << "nothing plays before the music is started";
  int64_t first = audio.FirstSound(marks["start"]);
  ASSERT_GE(first, 0) << "the song is heard";
  EXPECT_GT(audio.Rms(first, marks["deactivate"]), 0.005);
  double low = audio.Frequency(first + 100 * kMs, first + 900 * kMs);
  double high = audio.Frequency(first + 1100 * kMs, first + 1400 * kMs);
  EXPECT_LT(low * 2, high) << "the song's two parts sound different";

  EXPECT_LT(audio.Rms(marks["deactivate"] + 50 * kMs, marks["activate"]), 1e-4) << "silent within 50 ms";

  int64_t again = audio.FirstSound(marks["activate"]);
  ASSERT_GE(again, 0) << "activation starts the music again";
  EXPECT_LT(again - marks["activated"], 100 * kMs);
  double restarted = audio.Frequency(again + 100 * kMs, again + 900 * kMs);
  EXPECT_NEAR(restarted, low, low * 0.2) << "from the first bar, not where it stopped";
}

// A side stick, short and dry, then a pause: a pass of 150 ticks (156 ms),
// about nine restarts in the scenario's 1.5 s.
TEST(MusicInRealTime, RestartsAtItsEndWithoutTheAudioThreadEnteringTheSequencer) {
  if (access("/usr/share/sounds/sf2/TimGM6mb.sf2", R_OK) != 0) GTEST_SKIP() << "no SoundFont installed";
  Bytes events{0x00, 0x99, 0x25, 0x7F, 0x0A, 0x89, 0x25, 0x00, 0x81, 0x0C, 0xB0, 0x07, 0x64};
  ScratchDirectory dir;
  dir.Write("Gumleaf5.mid", Smf(0, 480, {events + kEndOfTrack}));
  std::string file = (dir.Path() / "out.raw").string();
  auto marks = RunAudioScenario("cd '" + dir.Path().string() + "' && " + MUSIC_SCENARIO + " restarts", file);
  ASSERT_EQ(marks["exit"], 0);
  ASSERT_EQ(marks.count("midi_calls_on_audio_thread"), 1u);
  EXPECT_EQ(marks["midi_calls_on_audio_thread"], 0);
  // Each pass's stroke, out of the quiet the last one left.
  RawAudio audio = RawAudio::Load(file);
  int strokes = 0;
  bool loud = false;
  for (int64_t at = marks["start"]; at + 5 * kMs <= std::min(marks["end"], audio.Frames()); at += 5 * kMs) {
    const bool now = audio.Rms(at, at + 5 * kMs) > 0.002;
    strokes += now && !loud;
    loud = now;
  }
  EXPECT_GE(strokes, 6) << "the song starts again at its end";
}

}  // namespace
