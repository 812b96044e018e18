// The layer's audio mixer: one output stream that the software synthesiser and
// the sound-effect voice render into, summed in floating point. When no source
// has had anything to play for a short while the output is paused, so that a
// silent album costs no processor time; new work for a source resumes it.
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
  // Whether the source still sounds or has work waiting. Asked on the audio
  // thread, after Mix.
  virtual bool Busy() = 0;
};

class AudioMixer {
 public:
  // Cheap: the output opens with OpenOutput.
  static AudioMixer& Instance();
  ~AudioMixer();

  // The first call opens the audio output, which can take a while (the
  // driver probes the system); a call meanwhile waits for it.
  void OpenOutput();
  bool HasOutput() const { return m_hasOutput.load(std::memory_order_acquire); }
  // Frames the output has played so far, the silence of its pauses included.
  int64_t PlayedFrames() const;
  // Frames the sources have been mixed for: these stand still while paused.
  int64_t MixedFrames() const { return m_mixedFrames.load(std::memory_order_relaxed); }
  int SampleRate() const { return m_sampleRate.load(std::memory_order_relaxed); }

  // Sources must be removed before they are destroyed.
  void AddSource(MixerSource* source);
  void RemoveSource(MixerSource* source);

  // A source has been given new work: resumes a paused output. Call it once
  // the work is where the source's Busy sees it.
  void Wake();
  bool Paused() const;

  // How long every source must have been idle before the output pauses.
  static constexpr int kIdleMs = 300;

 private:
  AudioMixer() = default;
  static void RenderThunk(void* context, int16_t* samples, int frames);
  void Render(int16_t* samples, int frames);
  bool AnySourceBusy();
  void PauseIfStillIdle(int64_t nowNs);

  std::mutex m_mutex;
  std::vector<MixerSource*> m_sources;
  std::vector<float> m_mix;
  int64_t m_nextStartNs{0};
  std::atomic<int64_t> m_playedFrames{0};
  std::atomic<int64_t> m_mixedFrames{0};
  std::atomic<int64_t> m_blockNs{10000000};
  std::atomic<int64_t> m_blockFrames{441};
  std::once_flag m_opened;
  std::unique_ptr<backend::AudioOutput> m_output;
  std::atomic<bool> m_hasOutput{false};
  std::atomic<int> m_sampleRate{44100};
  // Set by the audio thread as it pauses the output, taken back by Wake.
  std::atomic<bool> m_asleep{false};
  int64_t m_idleFrames{0};
  std::atomic<int64_t> m_pausedAtNs{0};  // 0 while playing
};

}  // namespace platform::media
