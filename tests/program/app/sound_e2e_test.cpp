// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects as the audio device gets them: SDL's disk driver writes
// every sample the program plays into a file (44100 Hz, 16 bits, stereo).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/program_session.h"

namespace {

using e2e::Pause;

// The test plays one sticker's taking with the song removed, then names the effect it hears.
// Captured reads the recording, FirstSound finds where sound begins, Envelope reduces it to
// loudness per 10 ms, and Similarity compares that with each effect file. Working on loudness
// steps lets recordings of different sample rates be compared.
constexpr int Rate = 44100;
constexpr int Window = Rate / 100;  // envelopes in 10 ms steps

// The left channel of what was captured so far, from `fromFrame` on.
std::vector<float> Captured(const std::string& path, size_t fromFrame = 0) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<float> left;
  // A frame is 4 bytes, left sample first, so frame 100 starts at byte 400. A start past the end
  // gives an empty result.
  for (size_t frame = fromFrame; 4 * frame + 1 < bytes.size(); ++frame) {
    const auto low = static_cast<uint8_t>(bytes[4 * frame]);
    const auto high = static_cast<uint8_t>(bytes[4 * frame + 1]);
    left.push_back(static_cast<int16_t>(low | high << 8) / 32768.0f);
  }
  return left;
}

// A WAVE resource as the build made it: 8-bit mono PCM.
std::vector<float> Effect(const std::string& file, int& rate) {
  std::ifstream in(e2e::BuildProgramDirectory() + "/../resources/" + file, std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The sample rate stands low byte first from byte 24: 0x11, 0x2B, 0 gives 17 + 43 x 256 = 11025.
  // Three bytes hold rates below 2^24.
  rate = bytes[24] | bytes[25] << 8 | bytes[26] << 16;
  std::vector<float> samples;
  // Samples follow the 44-byte header. 8-bit WAVE samples are unsigned with silence at 128, so 0
  // becomes -1 and 192 becomes 0.5.
  for (size_t i = 44; i < bytes.size(); ++i) samples.push_back((bytes[i] - 128) / 128.0f);
  return samples;
}

// The root mean square of each window. The window length may be a fraction: at 110.25 samples the
// first four windows take 110, 110, 110 and 111, so the steps don't drift from 10 ms. A last
// window that isn't full is left out.
std::vector<double> Envelope(const std::vector<float>& samples, size_t begin, double samplesPerWindow) {
  std::vector<double> envelope;
  const double end = static_cast<double>(samples.size());
  for (double start = static_cast<double>(begin); start + samplesPerWindow <= end; start += samplesPerWindow) {
    double sum = 0;
    size_t from = static_cast<size_t>(start);
    size_t to = static_cast<size_t>(start + samplesPerWindow);
    for (size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
    envelope.push_back(std::sqrt(sum / static_cast<double>(to - from)));
  }
  return envelope;
}

// The cosine between two envelopes, from 0 to 1, which ignores overall volume: {1, 2} and {2, 4}
// give 10 / sqrt(5 x 20) = 1. The shorter one is filled up with zeros, so a difference in length
// lowers the score. A silent or empty one scores 0.
double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    double x = i < a.size() ? a[i] : 0;
    double y = i < b.size() ? b[i] : 0;
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Returns the size when nothing is louder than the threshold, so callers compare with the size to
// tell silence.
size_t FirstSound(const std::vector<float>& samples) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > 0.002f) return i;
  return samples.size();
}

TEST(Sound, TakingAStickerPeelsAndAnEmptyPageClearsInSilence) {
  auto display = test_support::XvfbDisplay::Start();
  if (!display || !test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("import"))
    GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
  e2e::Person person(*display);
  e2e::ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  // The song would drown the silence checks and blur the comparison, so it goes before the program
  // starts.
  directory.RemoveSong();
  const std::string capture = directory.File("capture.raw");
  e2e::ProgramRun run(*display, directory, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});

  person.WaitFor([](const e2e::Screen& s) { return s.At(512, 300) != 0; });
  person.MoveTo(512, 3);
  Pause(300);
  person.Key("Return");
  Pause(600);
  person.Key("c");
  Pause(600);
  // A clear heard late would show below as the first sound after the sticker's.
  EXPECT_FALSE(directory.Exists("save5/page01.sav")) << "an empty page cleared is unchanged: nothing to save";
  const std::vector<float> beforeSticker = Captured(capture);
  // Without half a second of frames, the silence check below would pass on an empty capture.
  ASSERT_GT(beforeSticker.size(), static_cast<size_t>(Rate / 2)) << "nothing was captured";
  EXPECT_EQ(FirstSound(beforeSticker), beforeSticker.size()) << "the start or the clear of an empty page made a sound";

  person.Click(45, 139);
  Pause(700);
  // One entry was kept per frame, so the earlier size is also the frame at which the new part
  // begins.
  const std::vector<float> after = Captured(capture, beforeSticker.size());
  const size_t start = FirstSound(after);
  ASSERT_LT(start, after.size()) << "taking a sticker made no sound";
  const std::vector<double> heard = Envelope(after, start, Window);

  // Of the six effects, the one heard is the peel.
  const char* effects[] = {"clear.wav", "flip.wav", "peel.wav", "remove.wav", "stick.wav", "select.wav"};
  std::string best;
  double bestScore = -1;
  for (const char* file : effects) {
    int rate = 0;
    std::vector<float> effect = Effect(file, rate);
    // Both envelopes begin at their first sound and step by 10 ms at their own rate, so equal
    // positions stand for equal times.
    double score = Similarity(heard, Envelope(effect, FirstSound(effect), rate / 100.0));
    if (score > bestScore) {
      bestScore = score;
      best = file;
    }
  }
  EXPECT_EQ(best, "peel.wav");
  // The best of six could still be a poor match, so the score itself must be high too.
  EXPECT_GT(bestScore, 0.9);

  person.MoveTo(400, 300);
  Pause(50);
  person.Click(400, 300);
  Pause(100);
  person.Key("q");
  EXPECT_EQ(run.WaitForExit(5000), 0);
}

}  // namespace
