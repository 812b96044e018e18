// Device 0: FluidSynth with a General MIDI SoundFont, rendered into the mixer.
// Messages are queued with their time by whichever thread sends them and
// applied by the audio thread at their sample, just before it renders.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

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
  void Queue(BYTE status, BYTE data1, BYTE data2);
  void QueueSilence();
  void Mix(float* mix, const AudioBlock& block) override;
  bool Busy() override;

  // The SoundFont this machine offers, or empty for none.
  static std::string FindSoundFont();
  // Where to look for it, best first.
  static std::vector<std::string>& SoundFontCandidates();

 private:
  SoftwareSynth();

  struct Message {
    int64_t timeNs;
    BYTE status, data1, data2;
  };
  static constexpr size_t kQueueSize = 8192;
  static constexpr BYTE kSilence = 0xFF;  // a status no channel message has

  void Load();
  void Apply(const Message& message);

  std::array<Message, kQueueSize> m_queue{};
  std::atomic<size_t> m_head{0}, m_tail{0};
  enum class State { Idle, Loading, Ready, Failed };
  std::atomic<State> m_state{State::Idle};
  fluid_settings_t* m_settings{nullptr};
  fluid_synth_t* m_synth{nullptr};
  std::vector<float> m_left, m_right;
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
