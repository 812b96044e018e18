// SPDX-License-Identifier: GPL-3.0-or-later
// PlaySoundA: one effect voice in the mixer; a new sound cuts off the one
// playing, which fades out over a few milliseconds instead of stopping dead:
// a sound cut at its loudest would click. Decoded sounds are kept, since the
// program plays the same six.
//
// The audio thread takes no lock here: PlaySoundA sends it orders through a
// queue without a lock, and it tells back, in atomics, which order it plays
// and which sounds it still holds. It only ever holds a sound by a plain
// pointer; the sender keeps each sound alive until the audio thread has let
// go of it, and frees it on its own thread.
#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/media.h"
#include "platform/media/message_queue.h"
#include "platform/media/mixer.h"
#include "platform/media/wave_file.h"
#include "platform/resources/resources.h"

namespace platform::media {

namespace {

using Samples = std::shared_ptr<const std::vector<float>>;

constexpr float kStopFadeMs = 5.0f;
// Fades last less than a block and only a voice heard is faded, so one
// block's orders leave at most one more: a few places are plenty.
constexpr size_t kFadingPlaces = 4;

// What PlaySoundA asks of the audio thread: play this sound (null: stop).
struct Order {
  const std::vector<float>* sound{nullptr};
  bool loop{false};
  uint32_t serial{0};
};

// A sound and how far it has played; the audio thread's own.
struct Voice {
  const std::vector<float>* sound{nullptr};
  uint32_t serial{0};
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

// Serials grow by one an order and may wrap: compared by their distance.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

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

  // Whether the sound last asked for still plays.
  bool Playing() {
    std::lock_guard lock{m_sendMutex};
    return m_lastSounds && StillPlays(m_lastSerial);
  }

  // Returns the order's serial.
  uint32_t Play(Samples sound, bool loop) {
    const bool sounds = sound != nullptr;
    uint32_t serial;
    {
      std::lock_guard lock{m_sendMutex};
      // 0 stands for no order in m_playing.
      if (++m_lastSerial == 0) ++m_lastSerial;
      serial = m_lastSerial;
      m_lastSounds = sounds;
      ReleaseLetGo();
      m_orders.Push(Order{sound.get(), loop, serial});
      if (sounds) m_kept.push_back({serial, std::move(sound)});
    }
    if (sounds) AudioMixer::Instance().Wake();
    return serial;
  }

  void Stop() { Play(nullptr, false); }

  // Until the order's sound has ended, or another order has cut it off.
  void WaitUntilDone(uint32_t serial) {
    for (;;) {
      const uint32_t progress = m_progress.load(std::memory_order_acquire);
      if (!StillPlays(serial)) return;
      m_progress.wait(progress, std::memory_order_acquire);
    }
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

  bool Busy() override { return m_voice.sound || m_fadingCount > 0 || m_orders.AnyWaiting(); }

  void Mix(float* mix, const AudioBlock& block) override {
    const uint32_t playingBefore = m_voice.sound ? m_voice.serial : 0;
    TakeOrders();
    const float fadeStep = 1000.0f / (kStopFadeMs * static_cast<float>(block.sampleRate));
    size_t kept = 0;
    for (size_t i = 0; i < m_fadingCount; ++i)
      if (m_fading[i].MixInto(mix, block.frames, fadeStep)) m_fading[kept++] = m_fading[i];
    m_fadingCount = kept;
    if (m_voice.sound) m_voice.MixInto(mix, block.frames, 0.0f);
    TellProgress(playingBefore);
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
        pthread_setname_np(pthread_self(), "effect-decoder");
        for (std::span<const unsigned char> bytes : platform::ResourcesOfType("WAVE")) Decoded(bytes, true);
      }};
  }

  // The sender's: whether the order is taken and plays on, or waits to be.
  bool StillPlays(uint32_t serial) const {
    return Before(m_taken.load(std::memory_order_acquire), serial) ||
           m_playing.load(std::memory_order_acquire) == serial;
  }

  // The sender's, under m_sendMutex: frees the sounds the audio thread no
  // longer holds.
  void ReleaseLetGo() {
    const uint32_t heldFrom = m_heldFrom.load(std::memory_order_acquire);
    while (!m_kept.empty() && Before(m_kept.front().first, heldFrom)) m_kept.pop_front();
  }

  // The audio thread's: the orders sent since the last block, in turn.
  void TakeOrders() {
    for (; m_orders.AnyWaiting(); m_orders.Pop()) {
      const Order& order = m_orders.Front();
      // One cut before it was ever mixed has nothing to fade.
      if (m_voice.sound && m_voice.heard) {
        if (m_fadingCount == kFadingPlaces) {
          // Never while fades are shorter than a block; should it come, the
          // one furthest faded goes.
          std::move(m_fading.begin() + 1, m_fading.end(), m_fading.begin());
          --m_fadingCount;
        }
        m_fading[m_fadingCount++] = m_voice;
      }
      m_voice = Voice{order.sound, order.serial, 0, order.loop};
      m_lastTaken = order.serial;
    }
  }

  // The audio thread's: which order plays, which it has taken, and the first
  // whose sound it may still hold; wakes a waiting PlaySoundA on a change.
  void TellProgress(uint32_t playingBefore) {
    const uint32_t playing = m_voice.sound ? m_voice.serial : 0;
    uint32_t heldFrom = m_lastTaken + 1;
    if (m_voice.sound && Before(m_voice.serial, heldFrom)) heldFrom = m_voice.serial;
    for (size_t i = 0; i < m_fadingCount; ++i)
      if (Before(m_fading[i].serial, heldFrom)) heldFrom = m_fading[i].serial;
    m_heldFrom.store(heldFrom, std::memory_order_release);
    const bool changed = playing != playingBefore || m_taken.load(std::memory_order_relaxed) != m_lastTaken;
    m_taken.store(m_lastTaken, std::memory_order_release);
    m_playing.store(playing, std::memory_order_release);
    if (changed) {
      m_progress.fetch_add(1, std::memory_order_release);
      m_progress.notify_all();
    }
  }

  // The senders' side, serialised by m_sendMutex, which the audio thread
  // never takes.
  std::mutex m_sendMutex;
  MessageQueue<Order> m_orders;
  uint32_t m_lastSerial{0};
  bool m_lastSounds{false};
  // Each order's sound, kept until the audio thread has let go of it.
  std::deque<std::pair<uint32_t, Samples>> m_kept;

  // The audio thread's own.
  Voice m_voice;
  std::array<Voice, kFadingPlaces> m_fading;  // cut off, fading out
  size_t m_fadingCount{0};
  uint32_t m_lastTaken{0};

  // Told back by the audio thread.
  std::atomic<uint32_t> m_taken{0};     // the last order taken
  std::atomic<uint32_t> m_playing{0};   // the order whose sound plays, 0 for none
  std::atomic<uint32_t> m_heldFrom{1};  // the first order whose sound may still be held
  std::atomic<uint32_t> m_progress{0};  // bumped when the two above change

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
  const uint32_t serial = voice.Play(samples, async && (flags & SND_LOOP));
  if (!async) voice.WaitUntilDone(serial);
  return TRUE;
}
