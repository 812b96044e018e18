// SPDX-License-Identifier: GPL-3.0-or-later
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
  int64_t dueNs;   // when it is to sound: its timer period's due time, or 0 for at once
  BYTE status, data1, data2;
};

// Replaces the MIDI output devices by recording devices with these names;
// an empty list brings back the system's devices.
void UseRecordingMidiDevices(const std::vector<std::string>& names);
std::vector<RecordedMidi> RecordedMessages(size_t device);
size_t RecordedCount(size_t device);
int OpenCount(size_t device);
void ClearRecordings();

// While manual, the timer thread delivers nothing and the timers run on a
// clock of the test's: RunTimerTick delivers one period of every live timer
// on the calling thread; RunTimersFor moves that clock on and delivers every
// period come due, in order, as the timer thread's batch does.
void SetTimersManual(bool manual);
void RunTimerTick();
void RunTimersFor(int64_t elapsedNs);
int64_t ManualTimerNowNs();

// How often a midiOut function was called on the audio thread (it never should).
int64_t MidiCallsOnAudioThread();

// The software synthesiser driven by hand, where no audio output renders it
// (SDL_AUDIODRIVER naming no driver): whether its SoundFont is in, one block
// of its output mixed into `stereo` as the block starting at startNs on the
// monotonic clock, and a controller's value as it stands.
bool SynthesiserReady();
void MixSynthesiser(float* stereo, int frames, int64_t startNs);
int SynthesiserController(int channel, int number);
// The voices FluidSynth has sounding, and the errors it has reported so far.
int SynthesiserVoices();
int64_t SynthesiserErrors();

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
// Whether the audio output has been closed for a long silence.
bool AudioOutputClosed();
// How long the output stays paused before it is closed.
void SetAudioCloseDelay(int ms);

}  // namespace platform::media::testing
