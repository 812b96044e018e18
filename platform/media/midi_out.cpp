// SPDX-License-Identifier: GPL-3.0-or-later
// midiOut...: a handle per open device, with the notes it has sounding, so
// that midiOutReset can turn each of them off. All calls are serialised here,
// since the timer thread sends while the user-interface thread opens, resets
// and closes. Under the layer's lock a device only queues; the output that
// plays the queue is woken after the lock is let go (see docs/architecture.md).
#include <atomic>
#include <bitset>
#include <cstring>
#include <mutex>

#include "platform/common/handle_table.h"
#include "platform/media/media.h"
#include "platform/media/midi_device.h"
#include "platform/media/mixer.h"
#include "platform/media/timer_service.h"

namespace platform::media {

namespace {

// The state of one handle. The handle table owns it from midiOutOpen until midiOutClose, and the
// layer's mutex guards every field.
struct OpenMidiOut {
  std::unique_ptr<MidiPort> port;
  // Zero until the first channel message; a real status byte is at least 0x80, so the two can't be
  // confused.
  BYTE runningStatus{0};
  // A bit per key for each of the 16 channels. Data bytes are below 128 by the time they get here,
  // so the index stays in range.
  std::bitset<128> sounding[16];
};

class MidiOutLayer {
 public:
  // Taken by the callers: Devices and Replace don't lock, and the reference Devices returns holds
  // good only while the mutex is held.
  std::mutex mutex;
  HandleTable<OpenMidiOut> handles{HandleKind::MidiOut};

  std::vector<std::unique_ptr<MidiDevice>>& Devices() {
    // The system is asked for its devices at the first use, not at start-up.
    if (!m_listed) {
      m_devices.push_back(MakeSoftwareSynthDevice());
      for (auto& device : AlsaSequencerDevices()) m_devices.push_back(std::move(device));
      m_listed = true;
    }
    return m_devices;
  }

  void Replace(std::vector<std::unique_ptr<MidiDevice>> devices) {
    m_devices = std::move(devices);
    // An empty list leaves this false, so the next Devices call lists the system's devices afresh.
    m_listed = !m_devices.empty();
  }

 private:
  std::vector<std::unique_ptr<MidiDevice>> m_devices;
  bool m_listed{false};
};

MidiOutLayer& Layer() {
  static MidiOutLayer layer;
  return layer;
}

void TrackNote(OpenMidiOut& out, BYTE status, BYTE note, BYTE velocity) {
  BYTE kind = status & 0xF0;
  // A note-on with velocity 0 is a note-off: 0x91, 60, 0 clears bit 60 of channel 1.
  if (kind == 0x90 && velocity > 0)
    out.sounding[status & 0x0F].set(note);
  else if (kind == 0x80 || kind == 0x90)
    out.sounding[status & 0x0F].reset(note);
}

std::atomic<int64_t> g_callsOnAudioThread{0};

void NoteCaller() {
  if (OnAudioThread()) g_callsOnAudioThread.fetch_add(1, std::memory_order_relaxed);
}

void Wake(OutputWaker waker) {
  if (waker) waker();
}

// A timer callback's messages sound at its period's due time.
int64_t SendTime() { return CallbackDueNs().value_or(kAtOnce); }

void SendNoteOffs(OpenMidiOut& out, int64_t dueNs) {
  for (BYTE channel = 0; channel < 16; ++channel)
    for (BYTE note = 0; note < 128; ++note)
      if (out.sounding[channel].test(note)) out.port->Send(dueNs, 0x80 | channel, note, 0);
  // Cleared once sent, so a close after a reset doesn't send the same note-offs again.
  for (auto& channel : out.sounding) channel.reset();
}

}  // namespace

void ReplaceMidiDevices(std::vector<std::unique_ptr<MidiDevice>> devices) {
  std::lock_guard lock{Layer().mutex};
  Layer().Replace(std::move(devices));
}

int64_t MidiCallsOnAudioThread() { return g_callsOnAudioThread.load(std::memory_order_relaxed); }

}  // namespace platform::media

using namespace platform::media;

UINT midiOutGetNumDevs() {
  std::lock_guard lock{Layer().mutex};
  return static_cast<UINT>(Layer().Devices().size());
}

MMRESULT midiOutGetDevCapsA(UINT_PTR device, LPMIDIOUTCAPSA caps, UINT size) {
  if (!caps || size == 0) return MMSYSERR_INVALPARAM;
  std::lock_guard lock{Layer().mutex};
  auto& devices = Layer().Devices();
  MIDIOUTCAPSA result{};
  // UINT_PTR may be wider than UINT, so -1 can arrive in either width.
  bool mapper = device == static_cast<UINT_PTR>(-1) || device == MIDI_MAPPER;
  if (mapper && devices.empty()) return MMSYSERR_BADDEVICEID;
  if (!mapper && device >= devices.size()) return MMSYSERR_BADDEVICEID;
  std::string name = mapper ? "MIDI Mapper" : devices[device]->Name();
  // At most 31 characters are copied into the zeroed result, so a longer name is cut but still
  // terminated.
  std::strncpy(result.szPname, name.c_str(), MAXPNAMELEN - 1);
  result.vDriverVersion = 0x0100;
  result.wTechnology = mapper ? MOD_MAPPER : devices[device]->Technology();
  result.wChannelMask = 0xFFFF;
  // A caller with a smaller structure gets only the part that fits.
  std::memcpy(caps, &result, size < sizeof result ? size : sizeof result);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT device, DWORD_PTR, DWORD_PTR, DWORD flags) {
  NoteCaller();
  if (!handle) return MMSYSERR_INVALPARAM;
  *handle = nullptr;
  if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  std::lock_guard lock{Layer().mutex};
  auto& devices = Layer().Devices();
  if (device == MIDI_MAPPER) device = 0;  // the mapper forwards to the software synthesiser
  if (device >= devices.size()) return MMSYSERR_BADDEVICEID;
  auto out = std::make_unique<OpenMidiOut>();
  out->port = devices[device]->Open();
  if (!out->port) return MIDIERR_NODEVICE;
  uint32_t token = Layer().handles.Add(std::move(out));
  if (!token) return MMSYSERR_NOMEM;
  *handle = platform::HandleOf<HMIDIOUT>(token);
  return MMSYSERR_NOERROR;
}

namespace {

MMRESULT QueueShortMessage(HMIDIOUT handle, DWORD message, OutputWaker& waker) {
  std::lock_guard lock{Layer().mutex};
  OpenMidiOut* out = Layer().handles.Get(platform::TokenOf(handle));
  if (!out) return MMSYSERR_INVALHANDLE;
  BYTE status = message & 0xFF;
  BYTE data1 = (message >> 8) & 0x7F;
  BYTE data2 = (message >> 16) & 0x7F;
  if (status < 0x80) {
    // Running status: the low byte is already the first data byte.
    if (out->runningStatus == 0) return MMSYSERR_INVALPARAM;
    data2 = data1;
    data1 = status;
    status = out->runningStatus;
  } else if (status >= 0xF0) {
    return MMSYSERR_NOERROR;  // system messages mean nothing to these devices
  }
  out->runningStatus = status;
  BYTE kind = status & 0xF0;
  if (kind == 0xC0 || kind == 0xD0) data2 = 0;
  TrackNote(*out, status, data1, data2);
  out->port->Send(SendTime(), status, data1, data2);
  waker = out->port->Waker();
  return MMSYSERR_NOERROR;
}

MMRESULT QueueReset(HMIDIOUT handle, OutputWaker& waker) {
  std::lock_guard lock{Layer().mutex};
  OpenMidiOut* out = Layer().handles.Get(platform::TokenOf(handle));
  if (!out) return MMSYSERR_INVALHANDLE;
  int64_t dueNs = SendTime();
  SendNoteOffs(*out, dueNs);
  for (BYTE channel = 0; channel < 16; ++channel) {
    out->port->Send(dueNs, 0xB0 | channel, 64, 0);   // sustain off
    out->port->Send(dueNs, 0xB0 | channel, 123, 0);  // all notes off
  }
  out->port->Silence(dueNs);
  waker = out->port->Waker();
  return MMSYSERR_NOERROR;
}

MMRESULT QueueClose(HMIDIOUT handle, OutputWaker& waker) {
  std::unique_ptr<OpenMidiOut> out;
  std::lock_guard lock{Layer().mutex};
  out = Layer().handles.Remove(platform::TokenOf(handle));
  if (!out) return MMSYSERR_INVALHANDLE;
  // A note left on by a closed handle could never be stopped again.
  SendNoteOffs(*out, SendTime());
  waker = out->port->Waker();
  return MMSYSERR_NOERROR;
}

// Queues under the midiOut lock, then wakes the output once it is released.
template <typename Queue>
MMRESULT QueueThenWake(Queue queue) {
  NoteCaller();
  OutputWaker waker = nullptr;
  MMRESULT result = queue(waker);
  Wake(waker);
  return result;
}

}  // namespace

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
  return QueueThenWake([&](OutputWaker& waker) { return QueueShortMessage(handle, message, waker); });
}

MMRESULT midiOutReset(HMIDIOUT handle) {
  return QueueThenWake([&](OutputWaker& waker) { return QueueReset(handle, waker); });
}

MMRESULT midiOutClose(HMIDIOUT handle) {
  return QueueThenWake([&](OutputWaker& waker) { return QueueClose(handle, waker); });
}
