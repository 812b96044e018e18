// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace platform::media {

namespace {

// Kaiser's design for 100 dB: the window's shape and the kernel's width in
// taps times the transition band (as a fraction of the sampling rate).
constexpr double kBeta = 10.06;
constexpr double kTapsTimesTransition = (100.0 - 7.95) / (2.285 * 2 * std::numbers::pi);
constexpr double kPassband = 0.90;  // of the lower rate's half
// Rates without a small common measure (48001 and 44100) need more phases
// than this: the taps are then interpolated between the nearest two of this
// many, which is closer than a 16-bit sample can tell.
constexpr int64_t kMaxPhases = 1024;

// The modified Bessel function I0, by its power series.
double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; term > 1e-12 * sum; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The windowed sinc at t input samples from the centre, cutoff in cycles per
// input sample, reaching `half` samples on either side.
double Kernel(double t, double cutoff, double half) {
  double ratio = t / half;
  if (ratio <= -1.0 || ratio >= 1.0) return 0.0;
  double x = 2 * cutoff * t;
  double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  return 2 * cutoff * sinc * BesselI0(kBeta * std::sqrt(1 - ratio * ratio)) / BesselI0(kBeta);
}

}  // namespace

std::vector<float> Resample(std::span<const float> input, int fromRate, int toRate) {
  if (fromRate == toRate || input.empty()) return {input.begin(), input.end()};
  // Output sample i lies at input position i * step / phases, exactly.
  const int64_t common = std::gcd(fromRate, toRate);
  const int64_t step = fromRate / common, phases = toRate / common;
  const int64_t rows = std::min(phases, kMaxPhases);
  // In cycles per input sample: downward the band narrows to the output's.
  const double band = 0.5 * std::min(1.0, static_cast<double>(toRate) / fromRate);
  const double transition = band * (1 - kPassband);
  const double cutoff = band - transition / 2;
  const int half = static_cast<int>(std::ceil(kTapsTimesTransition / transition / 2));
  const int taps = 2 * half;

  // Per phase, the taps for input samples first - half + 1 .. first + half,
  // where first is the input sample at or before the output's position; each
  // phase sums to one, so a steady level stays exactly that level. The last
  // row, a whole sample on, is there to interpolate towards.
  std::vector<float> table(static_cast<size_t>((rows + 1) * taps));
  for (int64_t phase = 0; phase <= rows; ++phase) {
    const double offset = static_cast<double>(phase) / static_cast<double>(rows);
    float* row = table.data() + phase * taps;
    double sum = 0.0;
    for (int k = 0; k < taps; ++k) sum += row[k] = static_cast<float>(Kernel(k - half + 1 - offset, cutoff, half));
    for (int k = 0; k < taps; ++k) row[k] = static_cast<float>(row[k] / sum);
  }

  const int64_t inFrames = static_cast<int64_t>(input.size());
  const int64_t outFrames = inFrames * phases / step;
  std::vector<float> output(static_cast<size_t>(outFrames));
  for (int64_t i = 0; i < outFrames; ++i) {
    const int64_t position = i * step;
    const int64_t first = position / phases;
    // Exact, with a fraction of 0, whenever every phase has its row.
    const double at = static_cast<double>(position % phases) * static_cast<double>(rows) / static_cast<double>(phases);
    const int64_t lower = static_cast<int64_t>(at);
    const float fraction = static_cast<float>(at - static_cast<double>(lower));
    const float* row = table.data() + lower * taps;
    const float* next = row + taps;
    const int64_t from = first - half + 1;
    // The input is silent beyond its ends.
    const int64_t begin = std::max<int64_t>(0, -from), end = std::min<int64_t>(taps, inFrames - from);
    double sum = 0.0;
    for (int64_t k = begin; k < end; ++k)
      sum += (row[k] + fraction * (next[k] - row[k])) * input[static_cast<size_t>(from + k)];
    output[static_cast<size_t>(i)] = static_cast<float>(sum);
  }
  return output;
}

}  // namespace platform::media
