// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/testing.h"

#include <memory>
#include <mutex>

#include "platform/media/midi_device.h"
#include "platform/media/media.h"
#include "platform/media/software_synth.h"
#include "platform/media/timer_service.h"

namespace platform::media::testing {

namespace {

// Gives tests recording MIDI devices in place of real ones, and lets them drive and inspect the
// timers, synthesiser and mixer. The devices and their ports hold only an index into one shared
// store, where one mutex guards both the messages and the open counts. The store is sized before
// the devices are installed, so each new index has its slot. The remaining functions forward to
// the singletons that do the work.
struct Recording {
  std::mutex mutex;
  std::vector<std::vector<RecordedMidi>> messages;
  std::vector<int> opens;
};

// Built on first use and shared by the whole process; callers lock its mutex before touching
// either vector.
Recording& Recordings() {
  static Recording recording;
  return recording;
}

class RecordingPort : public MidiPort {
 public:
  explicit RecordingPort(size_t index) : m_index{index} {}
  void Send(int64_t dueNs, BYTE status, BYTE data1, BYTE data2) override {
    // The time is read before the lock is taken, so waiting for another thread does not shift the
    // timestamp.
    RecordedMidi message{platform::media::MonotonicNs(), dueNs, status, data1, data2};
    std::lock_guard lock{Recordings().mutex};
    Recordings().messages[m_index].push_back(message);
  }

 private:
  size_t m_index;
};

class RecordingDevice : public MidiDevice {
 public:
  RecordingDevice(std::string name, size_t index) : m_name{std::move(name)}, m_index{index} {}
  std::string Name() const override { return m_name; }
  WORD Technology() const override { return MOD_MIDIPORT; }
  std::unique_ptr<MidiPort> Open() override {
    std::lock_guard lock{Recordings().mutex};
    ++Recordings().opens[m_index];
    return std::make_unique<RecordingPort>(m_index);
  }

 private:
  std::string m_name;
  size_t m_index;
};

}  // namespace

void UseRecordingMidiDevices(const std::vector<std::string>& names) {
  {
    // Both vectors get one slot per name before any new device exists. The lock ends with this
    // block, so ReplaceMidiDevices runs without it.
    std::lock_guard lock{Recordings().mutex};
    Recordings().messages.assign(names.size(), {});
    Recordings().opens.assign(names.size(), 0);
  }
  std::vector<std::unique_ptr<MidiDevice>> devices;
  for (size_t i = 0; i < names.size(); ++i) devices.push_back(std::make_unique<RecordingDevice>(names[i], i));
  ReplaceMidiDevices(std::move(devices));
}

std::vector<RecordedMidi> RecordedMessages(size_t device) {
  std::lock_guard lock{Recordings().mutex};
  // Returns a copy, which the caller can read without the lock while ports go on recording; an
  // unknown index gives an empty list.
  return device < Recordings().messages.size() ? Recordings().messages[device] : std::vector<RecordedMidi>{};
}

size_t RecordedCount(size_t device) {
  std::lock_guard lock{Recordings().mutex};
  return device < Recordings().messages.size() ? Recordings().messages[device].size() : 0;
}

int OpenCount(size_t device) {
  std::lock_guard lock{Recordings().mutex};
  return device < Recordings().opens.size() ? Recordings().opens[device] : 0;
}

void ClearRecordings() {
  std::lock_guard lock{Recordings().mutex};
  // Only the inner lists are emptied: open ports still index the outer vector. The open counts
  // stay as they are.
  for (auto& messages : Recordings().messages) messages.clear();
}

void SetTimersManual(bool manual) { TimerService::Instance().SetManual(manual); }
void RunTimerTick() { TimerService::Instance().RunManualTick(); }
// With a 10 ms periodic timer just rescheduled by SetTimersManual, 25 ms delivers the periods due
// at 10 and 20 ms and leaves the one at 30.
void RunTimersFor(int64_t elapsedNs) { TimerService::Instance().RunManualFor(elapsedNs); }
int64_t ManualTimerNowNs() { return TimerService::Instance().ManualNowNs(); }

bool SynthesiserReady() { return SoftwareSynth::Instance().Ready(); }

void MixSynthesiser(float* stereo, int frames, int64_t startNs) {
  AudioBlock block{frames, AudioMixer::Instance().SampleRate(), startNs, 0.0};
  // Filled in afterwards because it depends on the block's rate: 48000 Hz gives about 20833.3 ns.
  block.nsPerFrame = 1e9 / block.sampleRate;
  SoftwareSynth::Instance().Mix(stereo, block);
}

int SynthesiserController(int channel, int number) { return SoftwareSynth::Instance().Controller(channel, number); }
int SynthesiserVoices() { return SoftwareSynth::Instance().Voices(); }
int64_t SynthesiserErrors() { return SoftwareSynth::Errors(); }

std::vector<std::string>& SoundFontCandidates() { return SoftwareSynth::SoundFontCandidates(); }

// The qualified name matters: unqualified, the call would find this function itself and recurse
// without end.
int64_t MonotonicNs() { return platform::media::MonotonicNs(); }

int64_t MidiCallsOnAudioThread() { return platform::media::MidiCallsOnAudioThread(); }

int64_t RenderedFrames() { return AudioMixer::Instance().PlayedFrames(); }
int64_t MixedFrames() { return AudioMixer::Instance().MixedFrames(); }

bool AudioOutputPaused() { return AudioMixer::Instance().Paused(); }
bool AudioOutputClosed() { return AudioMixer::Instance().Closed(); }
void SetAudioCloseDelay(int ms) { AudioMixer::Instance().SetCloseDelay(ms); }

}  // namespace platform::media::testing
