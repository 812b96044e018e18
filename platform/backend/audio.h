// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output a driver opens (Driver::OpenAudioOutput): one stream of
// interleaved 16-bit stereo samples, filled by a render function on the
// driver's own audio thread.
#pragma once

#include <cstdint>

namespace platform::backend {

using AudioRender = void (*)(void* context, int16_t* samples, int frames);

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual int SampleRate() const = 0;
  // Frames per render call: the output's latency granule.
  virtual int BufferFrames() const = 0;
  // A paused output calls render no more; the driver plays silence meanwhile.
  // May be called from within render.
  virtual void SetPaused(bool paused) = 0;
  virtual bool Paused() const = 0;
};

}  // namespace platform::backend
