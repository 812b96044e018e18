#include "platform/media/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/media/timer_service.h"

namespace platform::media {

AudioMixer& AudioMixer::Instance() {
  static AudioMixer mixer;
  return mixer;
}

AudioMixer::~AudioMixer() { m_output.reset(); }

void AudioMixer::OpenOutput() {
  std::call_once(m_opened, [this] {
    m_output = backend::OpenAudioOutput(&AudioMixer::RenderThunk, this);
    if (!m_output) return;
    m_sampleRate.store(m_output->SampleRate(), std::memory_order_relaxed);
    m_hasOutput.store(true, std::memory_order_release);
  });
}

void AudioMixer::AddSource(MixerSource* source) {
  std::lock_guard lock{m_mutex};
  m_sources.push_back(source);
}

void AudioMixer::RemoveSource(MixerSource* source) {
  std::lock_guard lock{m_mutex};
  std::erase(m_sources, source);
}

int64_t AudioMixer::PlayedFrames() const {
  int64_t played = m_playedFrames.load(std::memory_order_relaxed);
  int64_t pausedAt = m_pausedAtNs.load(std::memory_order_relaxed);
  // While paused the driver plays a block of silence every block's time.
  if (pausedAt) played += (MonotonicNs() - pausedAt) / m_blockNs.load() * m_blockFrames.load();
  return played;
}

bool AudioMixer::Paused() const { return HasOutput() && m_output->Paused(); }

void AudioMixer::Wake() {
  // Pairs with the fence in PauseIfStillIdle: either the audio thread sees
  // the new work, or we see that it is going to sleep.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (!m_asleep.load(std::memory_order_relaxed)) return;
  // Resuming takes the output's lock, so it comes after a pause still under way.
  if (m_asleep.exchange(false)) m_output->SetPaused(false);
}

void AudioMixer::RenderThunk(void* context, int16_t* samples, int frames) {
  static_cast<AudioMixer*>(context)->Render(samples, frames);
}

bool AudioMixer::AnySourceBusy() {
  std::lock_guard lock{m_mutex};
  bool busy = false;
  for (MixerSource* source : m_sources) busy = source->Busy() || busy;
  return busy;
}

void AudioMixer::PauseIfStillIdle(int64_t nowNs) {
  m_asleep.store(true, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Work given since the sources were asked found us awake and woke no one.
  if (AnySourceBusy()) {
    m_asleep.store(false, std::memory_order_relaxed);
    return;
  }
  m_output->SetPaused(true);
  m_pausedAtNs.store(nowNs, std::memory_order_relaxed);
  m_idleFrames = 0;
}

void AudioMixer::Render(int16_t* samples, int frames) {
  AudioBlock block;
  block.frames = frames;
  block.sampleRate = SampleRate();
  block.nsPerFrame = 1e9 / block.sampleRate;
  int64_t blockNs = static_cast<int64_t>(frames * block.nsPerFrame);
  int64_t now = MonotonicNs();
  m_blockNs.store(blockNs, std::memory_order_relaxed);
  m_blockFrames.store(frames, std::memory_order_relaxed);
  if (int64_t pausedAt = m_pausedAtNs.load(std::memory_order_relaxed)) {
    // The silence of the pause: a block each block's time, all but the one
    // that was due when we woke, which is this one.
    int64_t silent = std::llround(static_cast<double>(now - pausedAt) / static_cast<double>(blockNs)) - 1;
    m_playedFrames.fetch_add(std::max<int64_t>(silent, 0) * frames, std::memory_order_relaxed);
    m_pausedAtNs.store(0, std::memory_order_relaxed);
  }
  // The block stands for the last buffer's worth of time: events that came in
  // since the previous block keep their spacing, one buffer late. The clock
  // runs on by whole blocks and is set anew only when the driver strays far.
  int64_t ideal = now - blockNs;
  if (std::llabs(m_nextStartNs - ideal) > blockNs / 2) m_nextStartNs = ideal;
  block.startNs = m_nextStartNs;
  m_nextStartNs += blockNs;

  m_mix.assign(static_cast<size_t>(frames) * 2, 0.0f);
  {
    std::lock_guard lock{m_mutex};
    for (MixerSource* source : m_sources) source->Mix(m_mix.data(), block);
  }
  for (size_t i = 0; i < m_mix.size(); ++i) {
    float value = std::clamp(m_mix[i], -1.0f, 1.0f);
    samples[i] = static_cast<int16_t>(std::lrint(value * 32767.0f));
  }
  m_playedFrames.fetch_add(frames, std::memory_order_relaxed);
  m_mixedFrames.fetch_add(frames, std::memory_order_relaxed);

  m_idleFrames = AnySourceBusy() ? 0 : m_idleFrames + frames;
  if (HasOutput() && m_idleFrames * 1000 >= static_cast<int64_t>(kIdleMs) * block.sampleRate) PauseIfStillIdle(now);
}

}  // namespace platform::media
