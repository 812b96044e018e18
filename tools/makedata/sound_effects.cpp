// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/makedata/scenery.h"

namespace makedata {

namespace {

// -7 dBFS: about as loud as the song, and with its peaks still below full
// scale when both sound together.
constexpr double kPeak = 0.45;

using Samples = std::vector<double>;

int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// Attack and release ramps keep the ends free of clicks.
double Envelope(double t, double length, double attack, double decayRate) {
  const double rise = std::min(1.0, t / attack);
  const double release = std::min(1.0, (length - t) / 0.004);
  return rise * std::exp(-decayRate * t) * std::max(0.0, release);
}

// A sine whose frequency follows `frequency(t)`.
Samples Sweep(double seconds, const std::function<double(double)>& frequency, double attack, double decay,
              double overtone = 0.0) {
  Samples out(SampleCount(seconds));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    phase += 2 * kPi * frequency(t) / kSampleRate;
    out[i] = (std::sin(phase) + overtone * std::sin(2 * phase)) / (1 + overtone) * Envelope(t, seconds, attack, decay);
  }
  return out;
}

// Noise through a two-pole band-pass whose centre follows `centre(t)`.
Samples FilteredNoise(double seconds, uint32_t seed, const std::function<double(double)>& centre, double q,
                      const std::function<double(double)>& level) {
  Samples out(SampleCount(seconds));
  Dice dice(seed);
  double y1 = 0, y2 = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double w = 2 * kPi * centre(t) / kSampleRate;
    const double r = std::exp(-w / (2 * q));
    const double x = dice.Range(-1, 1);
    const double y = (1 - r) * x + 2 * r * std::cos(w) * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    out[i] = y * level(t);
  }
  return out;
}

void AddInto(Samples& to, const Samples& from, double gain, int offset = 0) {
  for (size_t i = 0; i < from.size() && offset + i < to.size(); ++i) to[offset + i] += gain * from[i];
}

// Scales to the given peak, so that parts can be mixed by loudness.
Samples Normalised(Samples s, double peak = 1.0) {
  double highest = 1e-9;
  for (double v : s) highest = std::max(highest, std::abs(v));
  for (double& v : s) v = v / highest * peak;
  return s;
}

Bytes EncodeWave(const Samples& samples) {
  const uint32_t dataSize = static_cast<uint32_t>(samples.size());
  Bytes out;
  auto tag = [&](const char* four) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(four[i]));
  };
  tag("RIFF");
  PutU32(out, 4 + (8 + 16) + (8 + dataSize + (dataSize & 1)));
  tag("WAVE");
  tag("fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate);  // bytes per second
  PutU16(out, 1);            // block align
  PutU16(out, 8);            // bits per sample
  tag("data");
  PutU32(out, dataSize);
  for (double v : samples) out.push_back(static_cast<uint8_t>(std::clamp(128 + std::lround(v * 127), 0L, 255L)));
  if (dataSize & 1) out.push_back(0);
  return out;
}

// Taking a sticker off its sheet: a short rising rip.
Samples Peel(double seconds) {
  Samples s = FilteredNoise(
      seconds, 7, [&](double t) { return 700 + 2400 * t / seconds; }, 3,
      [&](double t) { return Envelope(t, seconds, 0.02, 12) * (0.6 + 0.4 * std::sin(t * 2 * kPi * 90)); });
  s = Normalised(s);
  AddInto(s, Sweep(seconds, [&](double t) { return 320 + 500 * t / seconds; }, 0.01, 20), 0.3);
  return s;
}

// Pressing a sticker down: a soft low thump.
Samples Stick(double seconds) {
  Samples s = Sweep(seconds, [](double t) { return 190 - 1800 * t; }, 0.002, 60, 0.2);
  AddInto(s, Normalised(FilteredNoise(seconds, 3, [](double) { return 900.0; }, 1.5,
                                      [&](double t) { return Envelope(t, seconds, 0.001, 160); })),
          0.25);
  return s;
}

// Turning a sticker over: a quick swish up and down.
Samples Flip(double seconds) {
  return FilteredNoise(
      seconds, 11, [&](double t) { return 800 + 1600 * std::sin(kPi * t / seconds); }, 4,
      [&](double t) { return std::sin(kPi * t / seconds); });
}

// Taking a sticker away: a falling bloop.
Samples Remove(double seconds) {
  return Sweep(seconds, [&](double t) { return 620 * std::exp(-7.5 * t); }, 0.005, 12, 0.3);
}

// Clearing the page: a brush sweep with four falling chimes.
Samples Clear(double seconds) {
  Samples s = Normalised(FilteredNoise(
      seconds, 19, [&](double t) { return 2200 - 1400 * t / seconds; }, 2,
      [&](double t) { return std::sin(kPi * t / seconds); }), 0.35);
  const double notes[] = {1046.5, 784.0, 659.3, 523.3};
  for (int i = 0; i < 4; ++i) {
    const int at = SampleCount(i * 0.085);
    const double length = seconds - i * 0.085;
    AddInto(s, Sweep(length, [&, i](double) { return notes[i]; }, 0.004, 9, 0.15), 0.6, at);
  }
  return s;
}

// Choosing a sheet: a short soft blip.
Samples Select(double seconds) { return Sweep(seconds, [](double t) { return 660 + 2000 * t; }, 0.003, 50, 0.25); }

SoundEffect Make(const char* file, double seconds, Samples (*make)(double)) {
  return {file, seconds, EncodeWave(Normalised(make(seconds), kPeak))};
}

}  // namespace

std::array<SoundEffect, 6> SynthesiseSoundEffects() {
  return {{
      Make("clear.wav", 0.42, Clear),
      Make("flip.wav", 0.15, Flip),
      Make("peel.wav", 0.13, Peel),
      Make("remove.wav", 0.13, Remove),
      Make("stick.wav", 0.04, Stick),
      Make("select.wav", 0.04, Select),
  }};
}

}  // namespace makedata
