// SPDX-License-Identifier: GPL-3.0-or-later
// The song and the sound effects together, as the audio device gets them:
// one run with the song, which plays alone for a while before effects come
// over it, and one without, where the effects sound alone, cut off by each
// other too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/wave_file.h"
#include "tests/program/app/audio_recording.h"
#include "tests/support/program_session.h"
#include "tests/support/spectrum.h"

namespace {

using e2e::Pause;

// How long the song is heard alone before the effects, for its level and its steps.
constexpr int64_t kSongAlone = 3000 * kMs;

double Db(double level) { return 20 * std::log10(std::max(level, 1e-10)); }

// Stretches of sound: 10 ms windows louder than -60 dBFS, run together.
std::vector<std::pair<int64_t, int64_t>> Sounds(const RawAudio& audio) {
  std::vector<std::pair<int64_t, int64_t>> sounds;
  const int64_t window = 10 * kMs;
  for (int64_t at = 0; at + window <= audio.Frames(); at += window) {
    if (audio.Rms(at, at + window) < 1e-3) continue;
    if (!sounds.empty() && sounds.back().second == at)
      sounds.back().second = at + window;
    else
      sounds.emplace_back(at, at + window);
  }
  return sounds;
}

// The level above `hz` in the loudest 1024 frames (23 ms) from `from` to `to`, in dBFS.
double LoudestAbove(const RawAudio& audio, double hz, int64_t from, int64_t to) {
  constexpr int64_t kWindow = 1024;
  double loudest = -200;
  for (int64_t at = from; at + kWindow <= to; at += kWindow / 2) {
    std::vector<double> left(kWindow);
    for (int64_t i = 0; i < kWindow; ++i) left[i] = audio.samples[2 * (at + i)] / 32768.0;
    const double share = test_support::BandShareDb(test_support::PowerSpectrum(left), kAudioRate, hz, kAudioRate / 2);
    loudest = std::max(loudest, Db(audio.Rms(at, at + kWindow)) + share);
  }
  return loudest;
}

// An effect as the mixer plays it: the left channel in output steps.
std::vector<int> Effect(const std::string& file) {
  std::ifstream in(e2e::BuildProgramDirectory() + "/../resources/" + file, std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<float> stereo = platform::media::DecodeWave(bytes, kAudioRate);
  std::vector<int> left(stereo.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) left[i] = static_cast<int>(std::lrint(stereo[2 * i] * 32767.0f));
  return left;
}

// Where in [from, to) the effect starts, found by its samples after the
// first `settle` frames (by then another sound it cut off has faded out);
// -1 when it does not play there.
int64_t FindEffect(const RawAudio& audio, const std::vector<int>& effect, int64_t from, int64_t to, int64_t settle) {
  const int64_t length = std::min<int64_t>(static_cast<int64_t>(effect.size()), settle + 50 * kMs);
  int64_t best = -1;
  double bestError = 4.0;  // mean square, in output steps: the rounding of two sounds
  for (int64_t at = from; at + length <= to; ++at) {
    double error = 0;
    for (int64_t k = settle; k < length && error <= bestError * double(length - settle); ++k) {
      const double difference = audio.samples[2 * (at + k)] - effect[k];
      error += difference * difference;
    }
    if (error / double(length - settle) < bestError) {
      bestError = error / double(length - settle);
      best = at;
    }
  }
  return best;
}

// A sticker taken, dropped and flipped, a sheet chosen; then a page with a
// sticker cleared, the clear cut off at once by a sticker taken, twice; then a
// sticker removed.
void PlayTheEffects(const e2e::Person& person) {
  person.MoveTo(512, 3);  // from the title screen to the stickers
  Pause(300);
  person.Key("Return");
  Pause(600);
  person.Click(45, 139);  // peel
  Pause(350);
  person.Click(400, 300);  // stick
  Pause(350);
  person.Click(400, 300, 3);  // flip
  Pause(350);
  person.Click(245, 42);  // select
  Pause(350);
  for (int round = 0; round < 2; ++round) {
    person.Key("c");  // clear
    Pause(60 + 60 * round);
    person.Click(45, 139);  // peel, cutting the clear off
    Pause(350);
    person.Click(300 + 200 * round, 400);  // stick
    Pause(350);
  }
  person.Click(578, 42);  // the remove tool
  Pause(200);
  person.Click(500, 400);  // remove
  Pause(400);
}

TEST(SoundMix, SongAndEffectsAreBalancedUnclippedAndClean) {
  if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("import"))
    GTEST_SKIP() << "needs xdotool and ImageMagick";
  RawAudio song;
  int64_t songAlone = 0;
  {
    // Each run has a display of its own: the next would see the last one's screen.
    auto display = test_support::XvfbDisplay::Start();
    if (!display) GTEST_SKIP() << "needs Xvfb";
    e2e::Person person(*display);
    e2e::ProgramDirectory directory;
    directory.SkipFirstUseHelp();
    e2e::AudioRecording recording(directory.File("audio.pipe"));
    e2e::ProgramRun run(*display, directory, recording.Environment());
    person.WaitFor([](const e2e::Screen& s) { return s.At(512, 300) != 0; });
    // The song alone for the stretch it is measured over, from its first sound on.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < end; Pause(50)) {
      const int64_t start = recording.Audio().FirstSound(0);
      if (start >= 0 && recording.Frames() - start > kSongAlone) break;
    }
    songAlone = recording.Frames();
    PlayTheEffects(person);
    song = recording.Audio();
  }
  RawAudio effects;
  {
    auto display = test_support::XvfbDisplay::Start();
    ASSERT_TRUE(display);
    e2e::Person person(*display);
    e2e::ProgramDirectory directory;
    directory.SkipFirstUseHelp();
    directory.RemoveSong();
    e2e::AudioRecording recording(directory.File("audio.pipe"));
    e2e::ProgramRun run(*display, directory, recording.Environment());
    person.WaitFor([](const e2e::Screen& s) { return s.At(512, 300) != 0; });
    PlayTheEffects(person);
    effects = recording.Audio();
  }

  const int64_t songStart = song.FirstSound(0);
  ASSERT_GE(songStart, 0) << "the song plays";
  ASSERT_GT(songAlone - songStart, kSongAlone);
  const double songRms = Db(song.Rms(songStart, songAlone));
  const double songPeak = Db(song.Peak(songStart, songAlone));
  const double songStep = song.LargestStep(songStart, songAlone);
  const auto sounds = Sounds(effects);
  ASSERT_GE(sounds.size(), 6u) << "the effects play";
  const std::vector<int> peel = Effect("peel.wav");
  int cuts = 0;
  for (const auto& [from, to] : sounds) {
    SCOPED_TRACE("the effect at " + std::to_string(from / kMs) + " ms");
    // As loud as the song, give or take what sets one effect apart from another.
    EXPECT_NEAR(Db(effects.Rms(from, to)), songRms, 8.0) << "the song's RMS";
    // Nothing above the 22050 Hz sounds' band but the output's rounding noise.
    EXPECT_LT(LoudestAbove(effects, 11600, from, to), -85.0);

    // A clear cut off by a peel: what is left with the peel taken out is the
    // clear, which fades out from the peel's first sample.
    const int64_t cut = FindEffect(effects, peel, from + 10 * kMs, to, 10 * kMs);
    if (cut < 0) continue;
    std::vector<int> rest;
    for (int64_t at = cut - 5 * kMs; at < cut + 20 * kMs; ++at)
      rest.push_back(effects.samples[2 * at] - (at >= cut ? peel[at - cut] : 0));
    auto level = [&rest](int64_t fromMs, int64_t toMs) {
      double sum = 0;
      for (int64_t i = (fromMs + 5) * kMs; i < (toMs + 5) * kMs; ++i) sum += double(rest[i]) * rest[i];
      return std::sqrt(sum / double((toMs - fromMs) * kMs)) / 32768.0;
    };
    if (level(-5, 0) < 1e-3) continue;  // the peel came alone
    ++cuts;
    EXPECT_GT(level(1, 2), 0.3 * level(-2, 0)) << "still sounding 1 ms after the cut: a fade, not a stop";
    EXPECT_LT(level(6, 20), 1e-4) << "gone within a few milliseconds";
    // Cut dead, the clear would drop to nothing between these two samples.
    const int step = std::abs(rest[5 * kMs] - rest[5 * kMs - 1]);
    EXPECT_LE(step / 32768.0, songStep) << "the cut leaves no step above the song's own largest";
  }
  EXPECT_GE(cuts, 1) << "a clear was heard and cut off";
  EXPECT_GT(songPeak, -12.0) << "the song uses the range";
  EXPECT_LT(song.Peak(0, song.Frames()), 32767 / 32768.0) << "the effects over the song do not clip";
}

}  // namespace
