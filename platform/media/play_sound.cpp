// SPDX-License-Identifier: GPL-3.0-or-later
// PlaySoundA: one effect voice in the mixer; a new sound cuts off the one
// playing, which fades out over a few milliseconds instead of stopping dead:
// a sound cut at its loudest would click. Decoded sounds are kept, since the
// program plays the same six.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/media.h"
#include "platform/media/mixer.h"
#include "platform/media/wave_file.h"
#include "platform/resources/resources.h"

namespace platform::media {

namespace {

using Samples = std::shared_ptr<const std::vector<float>>;

constexpr float kFadeMs = 5.0f;

// A sound and how far it has played.
struct Voice {
  Samples sound;
  size_t position{0};
  bool loop{false};
  float gain{1.0f};
  bool heard{false};

  // Adds up to `frames` stereo frames into mix, the gain falling by
  // gainStep a frame down to silence; false once the voice has ended.
  bool MixInto(float* mix, int frames, float gainStep) {
    heard = true;
    for (int frame = 0; frame < frames && sound; ++frame) {
      if (gainStep > 0.0f && (gain -= gainStep) <= 0.0f) return false;
      mix[2 * frame] += (*sound)[position] * gain;
      mix[2 * frame + 1] += (*sound)[position + 1] * gain;
      position += 2;
      if (position == sound->size()) {
        position = 0;
        if (!loop) sound = nullptr;
      }
    }
    return sound != nullptr;
  }
};

class EffectVoice : public MixerSource {
 public:
  static EffectVoice& Instance() {
    static EffectVoice voice;
    return voice;
  }
  ~EffectVoice() override {
    if (m_preparing.joinable()) m_preparing.join();
    AudioMixer::Instance().RemoveSource(this);
  }

  bool HasOutput() const { return AudioMixer::Instance().HasOutput(); }
  int SampleRate() const { return AudioMixer::Instance().SampleRate(); }

  bool Playing() {
    std::lock_guard lock{m_mutex};
    return m_voice.sound != nullptr;
  }

  void Play(Samples sound, bool loop) {
    bool sounds = sound != nullptr;
    {
      std::lock_guard lock{m_mutex};
      // One cut before it was ever mixed has nothing to fade.
      if (m_voice.sound && m_voice.heard) m_fading.push_back(std::move(m_voice));
      m_voice = Voice{std::move(sound), 0, loop};
    }
    if (sounds) AudioMixer::Instance().Wake();
  }

  void Stop() { Play(nullptr, false); }

  void WaitUntilDone() {
    std::unique_lock lock{m_mutex};
    m_done.wait(lock, [this] { return m_voice.sound == nullptr; });
  }

  // Resources never change, so their decoding is kept; memory sounds are not.
  Samples Decoded(std::span<const unsigned char> bytes, bool keep) {
    if (!keep) {
      auto samples = DecodeWave(bytes, SampleRate());
      return samples.empty() ? nullptr : std::make_shared<const std::vector<float>>(std::move(samples));
    }
    std::lock_guard lock{m_cacheMutex};
    Samples& cached = m_cache[bytes.data()];
    if (!cached) {
      auto samples = DecodeWave(bytes, SampleRate());
      if (samples.empty()) return nullptr;
      cached = std::make_shared<const std::vector<float>>(std::move(samples));
    }
    return cached;
  }

  bool Busy() override {
    std::lock_guard lock{m_mutex};
    return m_voice.sound || !m_fading.empty();
  }

  void Mix(float* mix, const AudioBlock& block) override {
    std::lock_guard lock{m_mutex};
    const float fadeStep = 1000.0f / (kFadeMs * static_cast<float>(block.sampleRate));
    std::erase_if(m_fading, [&](Voice& voice) { return !voice.MixInto(mix, block.frames, fadeStep); });
    if (m_voice.sound && !m_voice.MixInto(mix, block.frames, 0.0f)) m_done.notify_all();
  }

 private:
  EffectVoice() {
    AudioMixer::Instance().OpenOutput();
    AudioMixer::Instance().AddSource(this);
    // Converted at its first play, a sound would start that much late (long
    // enough to hear in a build with sanitisers): every effect is converted
    // now, in the background.
    if (HasOutput())
      m_preparing = std::thread{[this] {
        for (std::span<const unsigned char> bytes : platform::ResourcesOfType("WAVE")) Decoded(bytes, true);
      }};
  }

  std::mutex m_mutex;
  std::condition_variable m_done;
  Voice m_voice;
  // Cut off, fading out.
  std::vector<Voice> m_fading;
  std::mutex m_cacheMutex;
  std::map<const unsigned char*, Samples> m_cache;
  std::thread m_preparing;
};

}  // namespace

}  // namespace platform::media

using platform::media::EffectVoice;

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  EffectVoice& voice = EffectVoice::Instance();
  if (!sound || (flags & SND_PURGE)) {
    voice.Stop();
    return TRUE;
  }
  std::span<const unsigned char> bytes;
  bool resource = (flags & SND_RESOURCE) == SND_RESOURCE;
  if (resource) {
    bytes = platform::FindResourceBytes("WAVE", sound);
  } else if (flags & SND_MEMORY) {
    auto* memory = reinterpret_cast<const unsigned char*>(sound);
    bytes = {memory, platform::media::RiffFileLength(memory)};
  }
  if (bytes.empty() || !voice.HasOutput()) return FALSE;
  auto samples = voice.Decoded(bytes, resource);
  if (!samples) return FALSE;
  if ((flags & SND_NOSTOP) && voice.Playing()) return FALSE;
  bool async = (flags & SND_ASYNC) != 0;
  voice.Play(samples, async && (flags & SND_LOOP));
  if (!async) voice.WaitUntilDone();
  return TRUE;
}
