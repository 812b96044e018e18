// SPDX-License-Identifier: GPL-3.0-or-later
// MessageBeep: a short two-tone chime, made once as a WAVE in memory and
// played through the sound-effect voice without waiting.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace {

// Builds a 0.18 second mono WAVE in memory on the first call and hands the same bytes to
// PlaySoundA each time. The static vector outlives the call, which SND_ASYNC needs because
// playback goes on reading the buffer after MessageBeep has returned.
const std::vector<uint8_t>& Chime() {
  static const std::vector<uint8_t> wave = [] {
    constexpr int kRate = 22050;
    constexpr int kSamples = kRate * 18 / 100;
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + kSamples * 2);
    auto put32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
      bytes.push_back(static_cast<uint8_t>(v));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: with 3969 samples it is 36 + 7938 =
    // 7974 of 7982 bytes.
    put32(36 + kSamples * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(kSamples * 2);
    for (int i = 0; i < kSamples; ++i) {
      double t = static_cast<double>(i) / kRate;
      double tone = t < 0.07 ? std::sin(2 * M_PI * 880 * t) : std::sin(2 * M_PI * 660 * t);
      // Each tone decays from its own start, and the first 60 samples ramp up from silence so the
      // chime does not begin with a click.
      double envelope = std::exp(-18.0 * (t < 0.07 ? t : t - 0.07)) * std::min(1.0, i / 60.0);
      put16(static_cast<uint16_t>(static_cast<int16_t>(tone * envelope * 9000)));
    }
    return bytes;
  }();
  return wave;
}

}  // namespace

BOOL MessageBeep(UINT) {
  PlaySoundA(reinterpret_cast<LPCSTR>(Chime().data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
  return TRUE;
}
