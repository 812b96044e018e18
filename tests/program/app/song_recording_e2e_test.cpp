// SPDX-License-Identifier: GPL-3.0-or-later
// The song as the audio device gets it, over a few seconds: the album's own
// song against FluidSynth's rendering of the same file, and a short song of
// the test's own over four passes, for what happens where it starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tests/program/app/audio_recording.h"
#include "tests/support/program_session.h"

namespace {

using e2e::Pause;

constexpr char kSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The program in a fresh directory under a display of its own, recorded
// until `enough` says the audio so far will do (or 20 s have passed).
// `song` replaces the album's song when it is not empty.
template <typename Enough>
RawAudio RecordSong(const std::vector<uint8_t>& song, Enough enough) {
  auto display = test_support::XvfbDisplay::Start();
  if (!display) return {};
  e2e::Person person(*display);
  e2e::ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  if (!song.empty()) {
    directory.RemoveSong();
    directory.Write("Gumleaf5.mid", song);
  }
  e2e::AudioRecording recording(directory.File("audio.pipe"));
  e2e::ProgramRun run(*display, directory, recording.Environment());
  for (int waited = 0; waited < 20000; waited += 100) {
    Pause(100);
    RawAudio audio = recording.Audio();
    if (enough(audio)) return audio;
  }
  return recording.Audio();
}

// A second-order section of the audio cookbook's kind, at 44100 Hz.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1{0}, x2{0}, y1{0}, y2{0};

  static Biquad Pass(double hz, bool high) {
    const double w = 2 * std::numbers::pi * hz / kAudioRate, cosw = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0), a0 = 1 + alpha;
    const double edge = (high ? 1 + cosw : 1 - cosw) / 2 / a0;
    return Biquad{edge, (high ? -2 : 2) * edge, edge, -2 * cosw / a0, (1 - alpha) / a0};
  }
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

struct Burst {
  int64_t frame;
  double db;  // above its surroundings
};

// Bursts of a third of a millisecond in the 3-8 kHz band: stretches of 16
// frames whose power in the band is at least 12 dB above its mean over the
// 10 ms before them and over the 10 ms after (the millisecond either side left
// out; a note's onset is loud after), and louder than -30 dB of the band's mean
// over the whole of [from, to) (so the rounding noise of near silence is no
// burst). Stretches within 5 ms of each other are one burst.
std::vector<Burst> HighBandBursts(const RawAudio& audio, int64_t from, int64_t to) {
  constexpr double kBurstDb = 12.0, kFloorDb = -30.0;
  constexpr int64_t kBurst = 16, kGuard = kMs, kAround = 10 * kMs;
  Biquad stages[] = {Biquad::Pass(3000, true), Biquad::Pass(3000, true), Biquad::Pass(8000, false),
                     Biquad::Pass(8000, false)};
  std::vector<double> energy{0};  // running sum of the band's power
  for (int64_t i = from; i < to; ++i) {
    double x = (audio.samples[2 * i] + audio.samples[2 * i + 1]) / 65536.0;
    for (Biquad& stage : stages) x = stage(x);
    energy.push_back(energy.back() + x * x);
  }
  const int64_t length = static_cast<int64_t>(energy.size()) - 1;
  const double floor = energy.back() / double(length) * std::pow(10, kFloorDb / 10);
  auto mean = [&energy](int64_t a, int64_t b) { return (energy[b] - energy[a]) / double(b - a); };
  std::vector<Burst> bursts;
  for (int64_t at = kAround + kGuard; at + kBurst + kGuard + kAround <= length; at += kBurst / 2) {
    const double burst = mean(at, at + kBurst);
    if (burst < floor) continue;
    const double around = std::max(mean(at - kGuard - kAround, at - kGuard),
                                   mean(at + kBurst + kGuard, at + kBurst + kGuard + kAround));
    const double db = 10 * std::log10(burst / std::max(around, 1e-30));
    if (db < kBurstDb) continue;
    if (!bursts.empty() && from + at - bursts.back().frame <= 5 * kMs)
      bursts.back().db = std::max(bursts.back().db, db);
    else
      bursts.push_back(Burst{from + at, db});
  }
  return bursts;
}

double Strongest(const std::vector<Burst>& bursts) {
  double strongest = 0;
  for (const Burst& burst : bursts) strongest = std::max(strongest, burst.db);
  return strongest;
}

TEST(SongRecording, TheSnareLeavesNoTickInTheHighBand) {
  if (!test_support::ProgramInstalled("fluidsynth") || !std::ifstream(kSoundFont))
    GTEST_SKIP() << "needs fluidsynth and " << kSoundFont;
  constexpr int64_t kListen = 6000 * kMs;  // a few bars, with snare hits in each
  const RawAudio song = RecordSong({}, [](const RawAudio& audio) {
    const int64_t start = audio.FirstSound(0);
    return start >= 0 && audio.Frames() > start + kListen;
  });
  if (song.Frames() == 0) GTEST_SKIP() << "needs Xvfb";
  const int64_t start = song.FirstSound(0);
  ASSERT_GE(start, 0) << "the song plays";
  ASSERT_GT(song.Frames(), start + kListen);

  // FluidSynth's own rendering, every sample of the SoundFont in memory, in
  // a folder that goes with the test.
  e2e::ProgramDirectory scratch;
  const std::string reference = scratch.File("reference.raw");
  const std::string command = std::string{"fluidsynth -ni -q -r 44100 -o synth.dynamic-sample-loading=0 -T raw -F '"} +
                              reference + "' " + kSoundFont + " '" + e2e::BuildProgramDirectory() +
                              "/Gumleaf5.mid' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const RawAudio rendered = RawAudio::Load(reference);
  const int64_t renderedStart = rendered.FirstSound(0);
  ASSERT_GE(renderedStart, 0);
  ASSERT_GT(rendered.Frames(), renderedStart + kListen);

  // The song's own sharp sounds make bursts too, as strong in both; a tick
  // of samples loaded on demand stood 5 to 19 dB above the strongest of them.
  const double own = Strongest(HighBandBursts(rendered, renderedStart, renderedStart + kListen));
  std::string ticks;
  for (const Burst& burst : HighBandBursts(song, start, start + kListen))
    if (burst.db > own + 3.0)
      ticks += " " + std::to_string((burst.frame - start) / kMs) + " ms (" + std::to_string(std::lround(burst.db)) + " dB)";
  EXPECT_EQ(ticks, "") << "bursts above the strongest of FluidSynth's own rendering (" << own << " dB)";
}

// A Standard MIDI File of one track at 500 ticks a quarter note and the
// default tempo, so that a tick is a millisecond.
class SongFile {
 public:
  void At(uint32_t delta, std::vector<uint8_t> event) {
    std::vector<uint8_t> quantity{static_cast<uint8_t>(delta & 0x7F)};
    while (delta >>= 7) quantity.insert(quantity.begin(), static_cast<uint8_t>(0x80 | (delta & 0x7F)));
    m_track.insert(m_track.end(), quantity.begin(), quantity.end());
    m_track.insert(m_track.end(), event.begin(), event.end());
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 500 >> 8, 500 & 0xFF, 'M', 'T', 'r', 'k'};
    const auto size = static_cast<uint32_t>(m_track.size());
    for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(size >> shift));
    bytes.insert(bytes.end(), m_track.begin(), m_track.end());
    return bytes;
  }

 private:
  std::vector<uint8_t> m_track;
};

TEST(SongRecording, EachPassStartsAtItsPlaceWithoutSilence) {
  // Strings held through the whole pass, released by the reset at its end
  // and begun again at the next pass's start, so that the song sounds
  // across the seam; over them a loud wood block every 200 ms.
  constexpr int kBeats = 8, kBeatMs = 200, kSongMs = kBeats * kBeatMs;
  SongFile song;
  song.At(0, {0xC0, 48});
  song.At(0, {0x90, 60, 50});
  song.At(0, {0x99, 76, 127});
  for (int beat = 1; beat < kBeats; ++beat) song.At(kBeatMs, {0x99, 76, 127});
  song.At(kBeatMs, {0xFF, 0x2F, 0x00});
  // The sequencer starts a new pass a timer period (1 ms) after the callback
  // that reads the end of the old.
  constexpr int kPassMs = kSongMs + 1;

  constexpr int kSeams = 3;
  const RawAudio audio = RecordSong(song.Bytes(), [](const RawAudio& so_far) {
    const int64_t start = so_far.FirstSound(0);
    return start >= 0 && so_far.Frames() > start + (kSeams * kPassMs + 2 * kBeatMs + 100) * kMs;
  });
  if (audio.Frames() == 0) GTEST_SKIP() << "needs Xvfb";
  const int64_t start = audio.FirstSound(0);
  ASSERT_GE(start, 0) << "the song plays";

  // The wood blocks: the first sample past half the loudest, 100 ms apart at least.
  const int threshold = static_cast<int>(audio.Peak(start, audio.Frames()) * 32768 / 2);
  std::vector<int64_t> hits;
  for (int64_t at = start; at < audio.Frames(); ++at) {
    if (std::abs(audio.samples[2 * at]) <= threshold && std::abs(audio.samples[2 * at + 1]) <= threshold) continue;
    hits.push_back(at);
    at += 100 * kMs;
  }
  const size_t lastHit = kSeams * kBeats + 1;
  ASSERT_GT(hits.size(), lastHit) << "wood blocks heard";

  // The disk driver keeps real time only roughly: the recording's clock
  // wanders by a FluidSynth block (1.45 ms) or two from one hit to the next.
  // So each seam is measured against the beats either side of it, which the
  // one-period restart makes a millisecond shorter; a pass timed from the
  // moment of the restart instead of its due time comes 10 ms or more late.
  auto interval = [&hits](size_t hit) { return double(hits[hit] - hits[hit - 1]) / kMs; };
  for (int seam = 1; seam <= kSeams; ++seam) {
    const size_t downbeat = static_cast<size_t>(seam * kBeats);
    const double beat = (interval(downbeat - 1) + interval(downbeat + 1)) / 2;
    EXPECT_NEAR(interval(downbeat), beat * (kBeatMs + 1) / kBeatMs, 4.0)
        << "ms from the last beat of pass " << seam << " to the downbeat of the next";
  }

  // Digital silence: both channels at exactly zero for more than a millisecond.
  int64_t silent = 0, longest = 0, longestAt = 0;
  for (int64_t at = hits[0]; at < hits[lastHit]; ++at) {
    silent = audio.samples[2 * at] == 0 && audio.samples[2 * at + 1] == 0 ? silent + 1 : 0;
    if (silent > longest) longest = silent, longestAt = at - silent + 1;
  }
  EXPECT_LE(longest, kMs) << "frames of digital silence from " << (longestAt - hits[0]) / kMs
                          << " ms after the first downbeat";
}

}  // namespace
