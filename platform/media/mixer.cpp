// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/mixer.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/backend/backend.h"
#include "platform/common/ui_thread.h"
#include "platform/media/timer_service.h"

namespace platform::media {

namespace {

// Longer than this, an opening would hold a whole song back: the messages
// sent before then are played together.
constexpr int64_t kMaxLagNs = 200000000;

thread_local bool t_audioThread = false;

// A real-time thread, where the system allows it, just above the timer
// thread: a block that comes late is a gap in what is heard. Under ordinary
// scheduling, even at SDL's nice -20, a busy machine made PulseAudio run dry
// several times a minute.
void UseAudioThreadSettings() {
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
}

}  // namespace

bool OnAudioThread() { return t_audioThread; }

AudioMixer& AudioMixer::Instance() {
  static AudioMixer mixer;
  return mixer;
}

// The audio thread tells the timers when its blocks come: they must outlive
// the mixer. The mix buffer is made here, so that the audio thread allocates
// nothing.
AudioMixer::AudioMixer() {
  TimerService::Instance();
  m_mix.reserve(static_cast<size_t>(kReservedFrames) * 2);
}

AudioMixer::~AudioMixer() {
  if (m_worker.joinable()) {
    {
      std::lock_guard lock{m_workerMutex};
      m_stopping = true;
    }
    m_workerWake.notify_one();
    m_worker.join();
  }
  std::lock_guard lock{m_outputMutex};
  m_live.store(nullptr);
  m_output.reset();
}

void AudioMixer::OpenOutput() {
  std::call_once(m_opened, [this] {
    auto output = backend::OpenChosenAudioOutput(&AudioMixer::RenderThunk, this);
    if (!output) return;
    std::lock_guard lock{m_outputMutex};
    m_output = std::move(output);
    m_sampleRate.store(m_output->SampleRate(), std::memory_order_relaxed);
    m_live.store(m_output.get(), std::memory_order_release);
    Move(OutputState::None, OutputState::Playing);
    m_worker = std::thread{[this] { Supervise(); }};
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

bool AudioMixer::Paused() {
  std::lock_guard lock{m_outputMutex};
  return m_output && m_output->Paused();
}

bool AudioMixer::Closed() {
  OutputState state = m_state.load();
  return state == OutputState::Closed || state == OutputState::Opening;
}

void AudioMixer::Wake() {
  // Pairs with the fence in PauseIfStillIdle: either the audio thread sees
  // the new work, or we see that it is going to sleep.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  OutputState seen = m_state.load(std::memory_order_relaxed);
  if (seen != OutputState::Paused && seen != OutputState::Closed) return;
  std::lock_guard lock{m_outputMutex};
  if (Move(OutputState::Paused, OutputState::Playing)) {
    // Resuming takes the output's lock, so it comes after a pause still under way.
    m_output->SetPaused(false);
    return;
  }
  // Fails when another Wake came first, or the audio thread took its pause back.
  if (!Move(OutputState::Closed, OutputState::Opening)) return;
  // The work waits in its source until the worker has opened the output.
  m_wokeAtNs.store(MonotonicNs(), std::memory_order_relaxed);
  {
    std::lock_guard workerLock{m_workerMutex};
    m_openWanted = true;
  }
  m_workerWake.notify_one();
}

void AudioMixer::Supervise() {
  pthread_setname_np(pthread_self(), "audio-worker");
  std::unique_lock lock{m_workerMutex};
  auto interrupted = [this] { return m_stopping || m_openWanted || m_pauseNoticed; };
  while (!m_stopping) {
    if (m_openWanted) {
      m_openWanted = false;
      lock.unlock();
      Reopen();
      lock.lock();
    } else if (m_pauseNoticed) {
      m_pauseNoticed = false;
      if (m_workerWake.wait_for(lock, std::chrono::milliseconds{m_closeDelayMs.load()}, interrupted)) continue;
      lock.unlock();
      CloseIfStillPaused();
      lock.lock();
    } else {
      m_workerWake.wait(lock);
    }
  }
}

void AudioMixer::CloseIfStillPaused() {
  std::unique_ptr<backend::AudioOutput> closing;
  {
    std::lock_guard lock{m_outputMutex};
    int64_t pausedAt = m_pausedAtNs.load(std::memory_order_relaxed);
    int64_t now = MonotonicNs();
    // A Wake that resumed the output moved it on from Paused, or waits here to.
    if (m_state.load() != OutputState::Paused || !pausedAt) return;
    if (now - pausedAt < int64_t{m_closeDelayMs.load()} * 1000000) return;  // paused again since
    if (!Move(OutputState::Paused, OutputState::Closed)) return;
    m_live.store(nullptr, std::memory_order_release);
    closing = std::move(m_output);
    // The silence played until now, counted as Render counts it when it wakes;
    // a closed output plays none.
    m_playedFrames.fetch_add(SilentBlocks(now - pausedAt) * m_blockFrames.load(), std::memory_order_relaxed);
    m_pausedAtNs.store(0, std::memory_order_relaxed);
  }
  // Outside the lock: a Wake meanwhile finds no output and asks for it again.
  closing.reset();
}

void AudioMixer::Reopen() {
  auto output = backend::OpenChosenAudioOutput(&AudioMixer::RenderThunk, this);
  std::lock_guard lock{m_outputMutex};
  if (!output) {
    Move(OutputState::Opening, OutputState::Closed);
    return;
  }
  m_output = std::move(output);
  m_live.store(m_output.get(), std::memory_order_release);
  Move(OutputState::Opening, OutputState::Playing);
}

int64_t AudioMixer::SilentBlocks(int64_t pausedNs) const {
  // A block each block's time, all but the one due at the end, which is the
  // one rendered on waking.
  int64_t blocks = std::llround(static_cast<double>(pausedNs) / static_cast<double>(m_blockNs.load())) - 1;
  return std::max<int64_t>(blocks, 0);
}

void AudioMixer::RenderThunk(void* context, int16_t* samples, int frames) {
  // The output's device lock is held across the render and the UI thread takes
  // it to pause or resume: the audio thread never waits for the UI thread.
  HoldingUiSharedLock rendering{"the audio output's device lock"};
  static_cast<AudioMixer*>(context)->Render(samples, frames);
}

bool AudioMixer::AnySourceBusy() {
  std::lock_guard lock{m_mutex};
  bool busy = false;
  for (MixerSource* source : m_sources) busy = source->Busy() || busy;
  return busy;
}

void AudioMixer::PauseIfStillIdle(backend::AudioOutput& output, int64_t nowNs) {
  if (!Move(OutputState::Playing, OutputState::Paused)) return;
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Work given since the sources were asked found us playing and woke no one.
  if (AnySourceBusy()) {
    Move(OutputState::Paused, OutputState::Playing);
    return;
  }
  output.SetPaused(true);
  TimerService::Instance().FollowOutput(0, 0);
  m_pausedAtNs.store(nowNs, std::memory_order_relaxed);
  m_idleFrames = 0;
  m_lagNs = 0;
  // The worker never holds this lock while it waits for the audio thread.
  {
    std::lock_guard lock{m_workerMutex};
    m_pauseNoticed = true;
  }
  m_workerWake.notify_one();
}

void AudioMixer::Render(int16_t* samples, int frames) {
  if (!t_audioThread) {
    t_audioThread = true;
    UseAudioThreadSettings();
  }
  AudioBlock block;
  block.frames = frames;
  block.sampleRate = SampleRate();
  block.nsPerFrame = 1e9 / block.sampleRate;
  int64_t blockNs = static_cast<int64_t>(frames * block.nsPerFrame);
  int64_t now = MonotonicNs();
  // The timer thread runs its next batch just ahead of the next block.
  TimerService::Instance().FollowOutput(now + blockNs, blockNs);
  m_blockNs.store(blockNs, std::memory_order_relaxed);
  m_blockFrames.store(frames, std::memory_order_relaxed);
  if (int64_t pausedAt = m_pausedAtNs.load(std::memory_order_relaxed)) {
    m_playedFrames.fetch_add(SilentBlocks(now - pausedAt) * frames, std::memory_order_relaxed);
    m_pausedAtNs.store(0, std::memory_order_relaxed);
    m_resumed = true;
  }
  bool resumed = m_resync.exchange(false, std::memory_order_acquire) || m_resumed;
  m_resumed = false;
  // The first block of an output opened again starts when its sound came.
  if (int64_t wokeAt = m_wokeAtNs.exchange(0, std::memory_order_relaxed)) {
    m_lagNs = std::clamp(now - blockNs - wokeAt, int64_t{0}, kMaxLagNs);
    resumed = true;
  }
  block.startNs = m_clock.NextBlockStart(now - blockNs - m_lagNs, frames, block.sampleRate, resumed);
  m_mix.assign(static_cast<size_t>(frames) * 2, 0.0f);
  {
    std::lock_guard lock{m_mutex};
    for (MixerSource* source : m_sources) source->Mix(m_mix.data(), block);
  }
  // Rounded half away from zero by hand: std::lrint is a library call a
  // sample, where this loop compiles to a few vector instructions a block.
  for (size_t i = 0; i < m_mix.size(); ++i) {
    const float value = std::clamp(m_mix[i], -1.0f, 1.0f) * 32767.0f;
    samples[i] = static_cast<int16_t>(value + (value < 0.0f ? -0.5f : 0.5f));
  }
  m_playedFrames.fetch_add(frames, std::memory_order_relaxed);
  m_mixedFrames.fetch_add(frames, std::memory_order_relaxed);

  m_idleFrames = AnySourceBusy() ? 0 : m_idleFrames + frames;
  backend::AudioOutput* output = m_live.load(std::memory_order_acquire);
  if (output && m_idleFrames * 1000 >= static_cast<int64_t>(kIdleMs) * block.sampleRate) PauseIfStillIdle(*output, now);
}

}  // namespace platform::media
