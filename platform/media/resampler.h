// SPDX-License-Identifier: GPL-3.0-or-later
// Band-limited sample-rate conversion for the sound effects, which come at
// 22050 Hz (or any rate) into a 44100 Hz output.
#pragma once

#include <span>
#include <vector>

namespace platform::media {

// One channel from fromRate to toRate through a low-pass that passes 90 % of
// the lower rate's band and stops everything from its edge on, by 100 dB:
// no images above the source's band, nothing folded back into the output's.
// The result lasts as long as the input; equal rates copy.
std::vector<float> Resample(std::span<const float> input, int fromRate, int toRate);

}  // namespace platform::media
