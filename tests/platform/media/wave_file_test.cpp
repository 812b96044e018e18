// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files brought to the output's rate: the band of the source passes at
// its level and in time, and the conversion adds nothing above it (the images
// that interpolation leaves) nor folds anything back into it.
#include "platform/media/wave_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "tests/support/spectrum.h"

namespace {

using platform::media::DecodeWave;

// A RIFF WAVE file of PCM samples in [-1, 1], channels interleaved.
std::vector<unsigned char> Wave(int rate, int channels, int bits, const std::vector<double>& samples) {
  std::vector<unsigned char> wave;
  auto put = [&wave](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wave.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * bits / 8);
  for (char c : std::string{"RIFF"}) wave.push_back(c);
  put(36 + dataBytes, 4);
  for (char c : std::string{"WAVEfmt "}) wave.push_back(c);
  put(16, 4), put(1, 2), put(channels, 2), put(rate, 4);
  put(rate * channels * bits / 8, 4), put(channels * bits / 8, 2), put(bits, 2);
  for (char c : std::string{"data"}) wave.push_back(c);
  put(dataBytes, 4);
  for (double sample : samples) {
    if (bits == 8)
      put(static_cast<uint32_t>(std::lround(128 + 127 * sample)), 1);
    else
      put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767 * sample))), 2);
  }
  return wave;
}

std::vector<double> Tone(double hz, int rate, double seconds, double amplitude = 0.8) {
  std::vector<double> samples(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
  return samples;
}

// The left channel of decoded stereo.
std::vector<double> Left(const std::vector<float>& stereo) {
  std::vector<double> left(stereo.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
  return left;
}

double Rms(const std::vector<double>& samples, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

struct Rates {
  int from, to;
};

class Conversion : public ::testing::TestWithParam<Rates> {};

TEST_P(Conversion, AToneInTheBandKeepsItsLevelAndItsTime) {
  const auto [from, to] = GetParam();
  const double hz = 0.4 * std::min(from, to);  // near the top of the band that passes
  const std::vector<double> input = Tone(hz, from, 0.5);
  const std::vector<double> decoded = Left(DecodeWave(Wave(from, 1, 16, input), to));
  ASSERT_NEAR(static_cast<double>(decoded.size()), static_cast<double>(input.size()) * to / from, 1);
  // Away from the ends, where the filter runs into the silence around the sound.
  const std::vector<double> expected = Tone(hz, to, 0.5);
  const size_t margin = static_cast<size_t>(to / 100);
  EXPECT_NEAR(20 * std::log10(Rms(decoded, margin, decoded.size() - margin) / Rms(expected, margin, decoded.size() - margin)),
              0.0, 0.05);
  double error = 0;
  for (size_t i = margin; i < decoded.size() - margin; ++i) error = std::max(error, std::fabs(decoded[i] - expected[i]));
  EXPECT_LT(error, 0.01) << "in phase: the sound keeps its time";
}

TEST_P(Conversion, NothingAppearsAboveTheLowerRatesBand) {
  const auto [from, to] = GetParam();
  std::vector<double> input;
  if (from < to) {
    // Noise fills the source's whole band; a conversion that interpolates
    // mirrors it above the band's edge.
    std::mt19937 random{7};
    std::uniform_real_distribution<double> noise{-0.9, 0.9};
    input.resize(static_cast<size_t>(from / 2));
    for (double& sample : input) sample = noise(random);
  } else {
    // A tone the output's rate cannot hold must go, not fold back below its edge.
    input = Tone((from + to) / 4.0, from, 0.5);
  }
  const std::vector<double> decoded = Left(DecodeWave(Wave(from, 1, 16, input), to));
  if (from < to) {
    EXPECT_LT(test_support::BandShareDb(test_support::PowerSpectrum(decoded), to, 0.505 * from, to / 2.0), -90);
  } else {
    // Away from the tone's abrupt ends, which are sounds of every frequency.
    const size_t margin = static_cast<size_t>(to / 100);
    EXPECT_LT(20 * std::log10(Rms(decoded, margin, decoded.size() - margin) / Rms(input, 0, input.size())), -90);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, Conversion,
                         ::testing::Values(Rates{22050, 44100}, Rates{11025, 44100}, Rates{22050, 48000},
                                           Rates{48000, 44100}, Rates{44100, 22050},
                                           // no small common measure: more phases than the filter keeps
                                           Rates{22051, 44100}, Rates{48001, 44100}),
                         [](const auto& instance) {
                           return std::to_string(instance.param.from) + "to" + std::to_string(instance.param.to);
                         });

TEST(WaveFile, EqualRatesCopyTheSamplesAndChannelsStayApart) {
  // Stereo, 16 bits: a ramp on the left, silence on the right.
  std::vector<double> stereo;
  for (int i = 0; i < 100; ++i) stereo.insert(stereo.end(), {i / 100.0, 0.0});
  const std::vector<float> decoded = DecodeWave(Wave(44100, 2, 16, stereo), 44100);
  ASSERT_EQ(decoded.size(), stereo.size());
  for (size_t i = 0; i < decoded.size(); ++i)
    EXPECT_EQ(decoded[i], static_cast<int16_t>(std::lround(32767 * stereo[i])) / 32768.0f) << "sample " << i;

  // Mono, 8 bits: 128 is silence, and both channels carry the one.
  const std::vector<float> mono = DecodeWave(Wave(44100, 1, 8, {0.0, 1.0, -1.0}), 44100);
  EXPECT_EQ(mono, (std::vector<float>{0.0f, 0.0f, 127 / 128.0f, 127 / 128.0f, -127 / 128.0f, -127 / 128.0f}));
}

}  // namespace
