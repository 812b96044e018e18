// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's audio mixer: one output stream that the software synthesiser and
// the sound-effect voice render into, summed in floating point. When no source
// has had anything to play for a short while the output is paused; when the
// silence lasts, the output is closed, since even a paused driver wakes a
// hundred times a second to play its silence. New work for a source resumes
// the output, or opens it again on the mixer's worker while the work waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/backend/audio.h"
#include "platform/media/block_clock.h"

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

// Whether the calling thread is the one the audio output renders on.
bool OnAudioThread();

class AudioMixer {
 public:
  // Cheap: the output opens with OpenOutput.
  static AudioMixer& Instance();
  ~AudioMixer();

  // The first call opens the audio output, which can take a while (the
  // driver probes the system); a call meanwhile waits for it.
  void OpenOutput();
  // There is an output to play on, though it may be closed for the silence.
  bool HasOutput() const { return m_state.load(std::memory_order_acquire) != OutputState::None; }
  // Frames the output has played so far, the silence of its pauses included
  // (not the time it was closed, when it plays nothing).
  int64_t PlayedFrames() const;
  // Frames the sources have been mixed for: these stand still while paused.
  int64_t MixedFrames() const { return m_mixedFrames.load(std::memory_order_relaxed); }
  int SampleRate() const { return m_sampleRate.load(std::memory_order_relaxed); }

  // Sources must be removed before they are destroyed.
  void AddSource(MixerSource* source);
  void RemoveSource(MixerSource* source);

  // A source has been given new work: resumes a paused output, or has a
  // closed one opened again; never waits for the opening. Call it once the
  // work is where the source's Busy sees it.
  void Wake();
  // Nothing timed is left to keep its place (a reset at once cut the song):
  // the next block starts where the wall clock says, not where the frames
  // played so far would put it.
  void Resync() { m_resync.store(true, std::memory_order_release); }
  bool Paused();
  bool Closed();

  // Blocks up to this long are mixed without allocating on the audio thread.
  static constexpr int kReservedFrames = 4096;
  // How long every source must have been idle before the output pauses.
  static constexpr int kIdleMs = 300;
  // How long the output stays paused before it is closed.
  static constexpr int kCloseMs = 2000;
  void SetCloseDelay(int ms) { m_closeDelayMs.store(ms); }

 private:
  // The output's life. None until the first opening succeeds; then
  //   Playing -> Paused   the audio thread, after kIdleMs of idle sources
  //   Paused  -> Playing  Wake, or the audio thread taking back its own pause
  //   Paused  -> Closed   the worker, after the close delay
  //   Closed  -> Opening  Wake: the worker is asked to open the output again
  //   Opening -> Playing  the worker, with the new output
  //   Opening -> Closed   the worker, when opening failed: the next Wake retries
  enum class OutputState { None, Playing, Paused, Closed, Opening };
  // Every transition goes through here. All but the audio thread's are made
  // under m_outputMutex, with the output they concern; the audio thread may
  // never take that lock (Wake holds it while resuming, which waits for the
  // audio thread), so the state is an atomic and a move a compare-exchange.
  bool Move(OutputState from, OutputState to) { return m_state.compare_exchange_strong(from, to); }

  AudioMixer();
  static void RenderThunk(void* context, int16_t* samples, int frames);
  void Render(int16_t* samples, int frames);
  bool AnySourceBusy();
  // The blocks of silence a driver plays over a pause this long.
  int64_t SilentBlocks(int64_t pausedNs) const;
  void PauseIfStillIdle(backend::AudioOutput& output, int64_t nowNs);
  // The worker: closes an output paused long enough, opens it on demand.
  void Supervise();
  void CloseIfStillPaused();
  void Reopen();

  std::mutex m_mutex;
  std::vector<MixerSource*> m_sources;
  std::vector<float> m_mix;
  BlockClock m_clock;
  bool m_resumed{true};  // the first block after opening or a pause
  std::atomic<bool> m_resync{false};
  std::atomic<int64_t> m_playedFrames{0};
  std::atomic<int64_t> m_mixedFrames{0};
  std::atomic<int64_t> m_blockNs{20000000};
  std::atomic<int64_t> m_blockFrames{882};
  std::once_flag m_opened;
  // Guards m_output, which only the worker replaces. The audio thread never
  // takes it: Wake holds it while resuming, which waits for the audio thread.
  std::mutex m_outputMutex;
  std::unique_ptr<backend::AudioOutput> m_output;
  // The open output as the audio thread sees it; null while it opens.
  std::atomic<backend::AudioOutput*> m_live{nullptr};
  std::atomic<OutputState> m_state{OutputState::None};
  std::atomic<int> m_sampleRate{44100};
  int64_t m_idleFrames{0};
  std::atomic<int64_t> m_pausedAtNs{0};  // 0 while playing or closed
  std::atomic<int> m_closeDelayMs{kCloseMs};
  // When the sound that opens a closed output came, so that messages sent
  // while it opened keep their spacing: the block clock then runs that late.
  std::atomic<int64_t> m_wokeAtNs{0};
  int64_t m_lagNs{0};

  std::mutex m_workerMutex;
  std::condition_variable m_workerWake;
  bool m_stopping{false};
  bool m_openWanted{false};
  bool m_pauseNoticed{false};
  std::thread m_worker;
};

}  // namespace platform::media
