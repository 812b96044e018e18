// SPDX-License-Identifier: GPL-3.0-or-later
// The six sound effects, synthesised: RIFF WAVE, PCM, mono, 22050 Hz, 8 bits.
#pragma once

#include <array>

#include "tools/makedata/dib_files.h"

namespace makedata {

inline constexpr int kSampleRate = 22050;

struct SoundEffect {
  const char* file;
  double seconds;
  Bytes wave;  // the whole RIFF file
};

std::array<SoundEffect, 6> SynthesiseSoundEffects();

}  // namespace makedata
