// SPDX-License-Identifier: GPL-3.0-or-later
// Where a signal's power lies, for tests of sample-rate conversion: a Kaiser
// window (beta 20), whose leakage is below -150 dB a few bins away, so that
// a stopband 100 dB down can be measured next to a full band, and a radix-2 FFT.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>
#include <vector>

namespace test_support {

// The power in each bin from 0 to half the rate, of as many samples as the
// largest power of two that fits (at least 2).
inline std::vector<double> PowerSpectrum(const std::vector<double>& samples) {
  size_t size = 2;
  while (size * 2 <= samples.size()) size *= 2;
  auto besselI0 = [](double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; term > 1e-16 * sum; ++k) sum += term *= (x / (2 * k)) * (x / (2 * k));
    return sum;
  };
  constexpr double kBeta = 20.0;
  std::vector<std::complex<double>> bins(size);
  for (size_t i = 0; i < size; ++i) {
    const double ratio = 2.0 * static_cast<double>(i) / static_cast<double>(size - 1) - 1.0;
    bins[i] = samples[i] * besselI0(kBeta * std::sqrt(std::max(0.0, 1 - ratio * ratio)));
  }
  for (size_t i = 1, j = 0; i < size; ++i) {
    size_t bit = size >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(bins[i], bins[j]);
  }
  for (size_t length = 2; length <= size; length *= 2) {
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (size_t start = 0; start < size; start += length) {
      std::complex<double> w = 1.0;
      for (size_t k = 0; k < length / 2; ++k, w *= turn) {
        const std::complex<double> even = bins[start + k], odd = bins[start + k + length / 2] * w;
        bins[start + k] = even + odd;
        bins[start + k + length / 2] = even - odd;
      }
    }
  }
  std::vector<double> power(size / 2 + 1);
  for (size_t i = 0; i < power.size(); ++i) power[i] = std::norm(bins[i]);
  return power;
}

// The power between two frequencies, in dB of the whole spectrum's power.
inline double BandShareDb(const std::vector<double>& power, double rate, double fromHz, double toHz) {
  const double binHz = rate / (2.0 * static_cast<double>(power.size() - 1));
  double band = 0, total = 0;
  for (size_t i = 0; i < power.size(); ++i) {
    total += power[i];
    const double hz = static_cast<double>(i) * binHz;
    if (hz >= fromHz && hz <= toHz) band += power[i];
  }
  return 10 * std::log10(std::max(band, 1e-300) / std::max(total, 1e-300));
}

}  // namespace test_support
