// SPDX-License-Identifier: GPL-3.0-or-later
// RIFF WAVE (PCM) decoding into the mixer's format.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace platform::media {

// The bytes' length as their RIFF header gives it (8 + the RIFF size), for
// sounds that come as a bare pointer; 0 when they don't start a RIFF file.
size_t RiffFileLength(const unsigned char* bytes);

// Interleaved stereo samples in [-1, 1] at sampleRate, from an 8- or 16-bit
// PCM file of one or two channels; empty when the bytes are not such a file.
std::vector<float> DecodeWave(std::span<const unsigned char> bytes, int sampleRate);

}  // namespace platform::media
