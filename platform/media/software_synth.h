// SPDX-License-Identifier: GPL-3.0-or-later
// Device 0: FluidSynth with a General MIDI SoundFont, rendered into the mixer.
// Messages are queued by whichever thread sends them, in a queue without a
// lock, and applied by the audio thread: a timed one at the sample of its due
// time plus kOutputLatencyNs (to FluidSynth's 64-frame block), one sent at
// once before the next block. Only the audio thread calls FluidSynth once the
// SoundFont is in.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/message_queue.h"
#include "platform/media/midi_device.h"
#include "platform/media/mixer.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace platform::media {

class SoftwareSynth : public MixerSource {
 public:
  // Made on first use, after the mixer, so that it goes before the mixer does.
  static SoftwareSynth& Instance();
  ~SoftwareSynth() override;

  // Starts the synthesiser once. The audio output opens and the SoundFont
  // loads on a worker thread, so opening never waits for them; messages
  // queue until they can be played.
  void Start();
  // Producers are serialised by the midiOut layer; the audio thread consumes.
  // The queue grows as needed: nothing is dropped or reordered. Queueing
  // wakes no output: the midiOut layer does that once it has let go of its
  // lock (WakeOutput).
  void Queue(int64_t dueNs, BYTE status, BYTE data1, BYTE data2);
  void QueueSilence();
  static void WakeOutput();
  void Mix(float* mix, const AudioBlock& block) override;
  bool Busy() override;
  // For the tests: loaded (or failed), and a controller as it stands.
  bool Ready() const {
    State state = m_state.load(std::memory_order_acquire);
    return state == State::Ready || state == State::Failed;
  }
  int Controller(int channel, int number);
  int Voices();
  // FluidSynth's errors so far. Those on the audio thread are written by the
  // next thread that wakes the output, as one line with their count.
  static int64_t Errors();

  // The SoundFont this machine offers, or empty for none.
  static std::string FindSoundFont();
  // Where to look for it, best first.
  static std::vector<std::string>& SoundFontCandidates();

 private:
  SoftwareSynth();

  struct Message {
    int64_t playNs;  // kAtOnce, or when it is to be heard
    BYTE status, data1, data2;
  };
  static constexpr BYTE kSilence = 0xFF;  // a status no channel message has

  void Load();
  // The consumer's: notes the messages sent at once among those come in.
  void TakeIncoming();
  void PopWaiting();
  // The frame of the block at which the first waiting message applies.
  int FrameOfNext(const AudioBlock& block, int64_t blockFirstFrame) const;
  void Apply(const Message& message);
  // Applies the messages due within the chunk at their frames, and renders it.
  void RenderChunk(float* mix, const AudioBlock& chunk);
  void Render(float* mix, int frames, int sampleRate);

  MessageQueue<Message> m_queue;
  // The audio thread's own: how many of the queue's messages it has looked at,
  // and how many at its front go at once (a message sent at once takes those
  // before it along).
  size_t m_scanned{0};
  size_t m_atOnce{0};
  int64_t m_renderedFrames{0};  // FluidSynth's blocks lie on multiples of 64 of these
  bool m_playedBefore{false};
  int64_t m_lateStartNs{0};  // what timed messages wait beyond their time, after a slow load
  enum class State { Idle, Loading, Ready, Failed };
  std::atomic<State> m_state{State::Idle};
  fluid_settings_t* m_settings{nullptr};
  fluid_synth_t* m_synth{nullptr};
  std::vector<float> m_left, m_right;
  // Rendered ahead: stereo frames from m_aheadOffset on, m_aheadFrames of
  // them, the first meant for the block that starts at m_aheadStartNs.
  std::vector<float> m_ahead;
  size_t m_aheadOffset{0};
  int m_aheadFrames{0};
  int64_t m_aheadStartNs{0};
  // Silence cuts the voices, but the reverb would ring on for a third of a
  // second: the output fades out within a few milliseconds and stays quiet
  // until the next note.
  bool m_muting{false};
  float m_gain{1.0f};
  // Voices sound, or the reverb still rings: the output must not pause yet.
  bool m_sounding{false};
  std::thread m_loader;
};

}  // namespace platform::media
