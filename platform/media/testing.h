// Hooks for the tests of the layer and of the music: recording MIDI devices,
// timers driven by hand, and where the synthesiser looks for its SoundFont.
// The program itself never calls these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::media::testing {

struct RecordedMidi {
  int64_t timeNs;  // CLOCK_MONOTONIC when the message reached the device
  BYTE status, data1, data2;
};

// Replaces the MIDI output devices by recording devices with these names;
// an empty list brings back the system's devices.
void UseRecordingMidiDevices(const std::vector<std::string>& names);
std::vector<RecordedMidi> RecordedMessages(size_t device);
size_t RecordedCount(size_t device);
int OpenCount(size_t device);
void ClearRecordings();

// While manual, the timer thread delivers nothing; RunTimerTick delivers one
// period of every live timer on the calling thread.
void SetTimersManual(bool manual);
void RunTimerTick();

// Where the software synthesiser looks for its SoundFont, best first.
std::vector<std::string>& SoundFontCandidates();

int64_t MonotonicNs();

// Frames the audio output has played so far (0 before it opens), the silence
// of its pauses included: where in a recording of the output a moment falls.
int64_t RenderedFrames();
// Frames actually mixed: these stand still while the output is paused.
int64_t MixedFrames();
// Whether the audio output is paused, as the driver reports it.
bool AudioOutputPaused();

}  // namespace platform::media::testing
