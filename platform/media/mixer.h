// The layer's audio mixer: one output stream that the software synthesiser and
// the sound-effect voice render into, summed in floating point.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backend/audio.h"

namespace platform::media {

// Where a render block lies on the monotonic clock, so that a source can place
// timed events (MIDI messages) at their sample within the block.
struct AudioBlock {
  int frames{};
  int sampleRate{};
  int64_t startNs{};
  double nsPerFrame{};
};

class MixerSource {
 public:
  virtual ~MixerSource() = default;
  // Adds the source's stereo frames (interleaved left, right) into mix.
  virtual void Mix(float* mix, const AudioBlock& block) = 0;
};

class AudioMixer {
 public:
  // The first call opens the audio output.
  static AudioMixer& Instance();
  ~AudioMixer();

  bool HasOutput() const { return m_output != nullptr; }
  // Frames handed to the output so far.
  int64_t RenderedFrames() const { return m_renderedFrames.load(std::memory_order_relaxed); }
  int SampleRate() const { return m_output ? m_output->SampleRate() : 44100; }

  // Sources must be removed before they are destroyed.
  void AddSource(MixerSource* source);
  void RemoveSource(MixerSource* source);

 private:
  AudioMixer();
  static void RenderThunk(void* context, int16_t* samples, int frames);
  void Render(int16_t* samples, int frames);

  std::mutex m_mutex;
  std::vector<MixerSource*> m_sources;
  std::vector<float> m_mix;
  int64_t m_nextStartNs{0};
  std::atomic<int64_t> m_renderedFrames{0};
  std::unique_ptr<backend::AudioOutput> m_output;
};

}  // namespace platform::media
