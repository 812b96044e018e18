// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI output devices behind midiOut...: the software synthesiser, the ALSA
// sequencer's writable ports, and the recording devices of the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::media {

// When a message is to sound: the due time of the timer period that sent it
// (CLOCK_MONOTONIC, ns), or at once for a message sent outside a callback.
constexpr int64_t kAtOnce = 0;
// What every timed message waits beyond its due time, so that each sounds at
// its place: the synthesiser renders two 20 ms blocks at once, up to 4 ms
// ahead of the wall clock, and the timer's batch that sends their messages
// runs up to TimerService::kLeadNs before that (with a song's restart, its
// reset and its 10 ms sleep, in that time).
constexpr int64_t kOutputLatencyNs = 40000000;

// Resumes whatever plays a port's messages. The midiOut layer calls it once it
// has let go of its own lock, so that no output's lock is ever taken under it.
using OutputWaker = void (*)();

// One open connection to a device. Calls come serialised by the midiOut layer,
// timed messages in the order of their times.
class MidiPort {
 public:
  virtual ~MidiPort() = default;
  // A complete channel message; data2 is 0 for program change and channel pressure.
  virtual void Send(int64_t dueNs, BYTE status, BYTE data1, BYTE data2) = 0;
  // After midiOutReset's note-offs: cut what still sounds (release tails).
  virtual void Silence(int64_t /*dueNs*/) {}
  // What to call after sending, outside the layer's lock; null for nothing.
  virtual OutputWaker Waker() const { return nullptr; }
};

class MidiDevice {
 public:
  virtual ~MidiDevice() = default;
  virtual std::string Name() const = 0;
  virtual WORD Technology() const = 0;
  // Null when the device can't be opened.
  virtual std::unique_ptr<MidiPort> Open() = 0;
};

// The system's devices in midiOut order: device 0 the software synthesiser,
// then the ALSA sequencer's ports.
std::unique_ptr<MidiDevice> MakeSoftwareSynthDevice();
std::vector<std::unique_ptr<MidiDevice>> AlsaSequencerDevices();

// Replaces the device list (tests); an empty list restores the system's devices.
void ReplaceMidiDevices(std::vector<std::unique_ptr<MidiDevice>> devices);

// How often a midiOut function was called on the audio thread, which must
// never enter the program's code (tests).
int64_t MidiCallsOnAudioThread();

}  // namespace platform::media
