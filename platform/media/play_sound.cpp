// PlaySoundA: one effect voice in the mixer; a new sound cuts off the one
// playing. Decoded sounds are kept, since the program plays the same six.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "platform/media/media.h"
#include "platform/media/mixer.h"
#include "platform/media/wave_file.h"
#include "platform/resources/resources.h"

namespace platform::media {

namespace {

using Samples = std::shared_ptr<const std::vector<float>>;

class EffectVoice : public MixerSource {
 public:
  static EffectVoice& Instance() {
    static EffectVoice voice;
    return voice;
  }
  ~EffectVoice() override { AudioMixer::Instance().RemoveSource(this); }

  bool HasOutput() const { return AudioMixer::Instance().HasOutput(); }
  int SampleRate() const { return AudioMixer::Instance().SampleRate(); }

  bool Playing() {
    std::lock_guard lock{m_mutex};
    return m_sound != nullptr;
  }

  void Play(Samples sound, bool loop) {
    bool sounds = sound != nullptr;
    {
      std::lock_guard lock{m_mutex};
      m_sound = std::move(sound);
      m_position = 0;
      m_loop = loop;
    }
    if (sounds) AudioMixer::Instance().Wake();
  }

  void Stop() { Play(nullptr, false); }

  void WaitUntilDone() {
    std::unique_lock lock{m_mutex};
    m_done.wait(lock, [this] { return m_sound == nullptr; });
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

  bool Busy() override { return Playing(); }

  void Mix(float* mix, const AudioBlock& block) override {
    std::lock_guard lock{m_mutex};
    size_t wanted = static_cast<size_t>(block.frames) * 2;
    size_t done = 0;
    while (m_sound && done < wanted) {
      size_t count = std::min(wanted - done, m_sound->size() - m_position);
      for (size_t i = 0; i < count; ++i) mix[done + i] += (*m_sound)[m_position + i];
      done += count;
      m_position += count;
      if (m_position == m_sound->size()) {
        m_position = 0;
        if (!m_loop) {
          m_sound = nullptr;
          m_done.notify_all();
        }
      }
    }
  }

 private:
  EffectVoice() {
    AudioMixer::Instance().OpenOutput();
    AudioMixer::Instance().AddSource(this);
  }

  std::mutex m_mutex;
  std::condition_variable m_done;
  Samples m_sound;
  size_t m_position{0};
  bool m_loop{false};
  std::mutex m_cacheMutex;
  std::map<const unsigned char*, Samples> m_cache;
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
