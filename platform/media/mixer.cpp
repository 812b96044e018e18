#include "platform/media/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/media/timer_service.h"

namespace platform::media {

AudioMixer& AudioMixer::Instance() {
  static AudioMixer mixer;
  return mixer;
}

AudioMixer::AudioMixer() { m_output = backend::OpenAudioOutput(&AudioMixer::RenderThunk, this); }

AudioMixer::~AudioMixer() { m_output.reset(); }

void AudioMixer::AddSource(MixerSource* source) {
  std::lock_guard lock{m_mutex};
  m_sources.push_back(source);
}

void AudioMixer::RemoveSource(MixerSource* source) {
  std::lock_guard lock{m_mutex};
  std::erase(m_sources, source);
}

void AudioMixer::RenderThunk(void* context, int16_t* samples, int frames) {
  static_cast<AudioMixer*>(context)->Render(samples, frames);
}

void AudioMixer::Render(int16_t* samples, int frames) {
  AudioBlock block;
  block.frames = frames;
  block.sampleRate = SampleRate();
  block.nsPerFrame = 1e9 / block.sampleRate;
  // The block stands for the last buffer's worth of time: events that came in
  // since the previous block keep their spacing, one buffer late. The clock
  // runs on by whole blocks and is set anew only when the driver strays far.
  int64_t blockNs = static_cast<int64_t>(frames * block.nsPerFrame);
  int64_t ideal = MonotonicNs() - blockNs;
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
  m_renderedFrames.fetch_add(frames, std::memory_order_relaxed);
}

}  // namespace platform::media
