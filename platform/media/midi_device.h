// MIDI output devices behind midiOut...: the software synthesiser, the ALSA
// sequencer's writable ports, and the recording devices of the tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::media {

// One open connection to a device. Calls come serialised by the midiOut layer.
class MidiPort {
 public:
  virtual ~MidiPort() = default;
  // A complete channel message; data2 is 0 for program change and channel pressure.
  virtual void Send(BYTE status, BYTE data1, BYTE data2) = 0;
  // After midiOutReset's note-offs: cut what still sounds (release tails).
  virtual void Silence() {}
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

}  // namespace platform::media
