// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/wave_file.h"

#include <cstdint>
#include <cstring>

#include "platform/media/resampler.h"

namespace platform::media {

namespace {

// Turns the bytes of a PCM WAVE file into interleaved stereo floats at the caller's rate. The
// chunk walk finds the format and the sample bytes, then each channel is converted to floats,
// resampled separately and woven into the output. Numbers are put together byte by byte, so
// neither alignment nor the host's byte order matters.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct PcmFormat {
  uint16_t channels{};
  uint32_t rate{};
  uint16_t bits{};
};

float SampleAt(const unsigned char* frame, const PcmFormat& format, int channel) {
  // 8-bit samples are unsigned around 128, so 0 becomes -1 and 255 about 0.992; 16-bit ones are
  // signed.
  if (format.bits == 8) return (frame[channel] - 128) / 128.0f;
  return static_cast<int16_t>(Le16(frame + 2 * channel)) / 32768.0f;
}

}  // namespace

size_t RiffFileLength(const unsigned char* bytes) {
  if (!bytes || std::memcmp(bytes, "RIFF", 4) != 0) return 0;
  // The size field leaves out the tag and itself, hence the 8: a stored 36 means 44 bytes. The
  // caller must provide at least 8 readable bytes.
  return 8 + static_cast<size_t>(Le32(bytes + 4));
}

std::vector<float> DecodeWave(std::span<const unsigned char> bytes, int sampleRate) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return {};
  PcmFormat format;
  std::span<const unsigned char> samples;
  bool haveFormat = false;
  // Walk the chunks by their lengths; "fmt " must come before "data".
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    size_t length = Le32(chunk + 4);
    size_t available = bytes.size() - at - 8;
    // The fields read below end 24 bytes into the chunk, its 8-byte head included, hence the
    // minimum length of 16.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && length <= available) {
      if (Le16(chunk + 8) != 1) return {};  // PCM only
      format.channels = Le16(chunk + 10);
      format.rate = Le32(chunk + 12);
      format.bits = Le16(chunk + 22);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return {};
      samples = bytes.subspan(at + 8, length < available ? length : available);  // a cut file plays what it has
      break;
    }
    if (length > available) break;
    // Chunks start on even offsets: a length of 5 advances by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  if (!haveFormat || format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16) ||
      format.rate == 0 || format.rate > 384000 || samples.empty())
    return {};

  // The checks above keep this between 1 and 4. A partial last frame is dropped: 10 bytes of
  // 16-bit stereo make 2 frames.
  size_t frameBytes = format.channels * format.bits / 8;
  size_t inFrames = samples.size() / frameBytes;
  if (inFrames == 0) return {};
  std::vector<float> channels[2];
  for (int channel = 0; channel < format.channels; ++channel) {
    std::vector<float> source(inFrames);
    for (size_t i = 0; i < inFrames; ++i) source[i] = SampleAt(samples.data() + i * frameBytes, format, channel);
    channels[channel] = Resample(source, static_cast<int>(format.rate), sampleRate);
  }
  const std::vector<float>& left = channels[0];
  // Mono plays its single channel on both sides.
  const std::vector<float>& right = format.channels == 2 ? channels[1] : channels[0];
  std::vector<float> out(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
  return out;
}

}  // namespace platform::media
