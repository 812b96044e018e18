// SPDX-License-Identifier: GPL-3.0-or-later
// The ALSA sequencer's writable ports as further MIDI output devices. Machines
// without the sequencer (no /dev/snd/seq) simply have none. Timed messages are
// scheduled on a queue of our own, at the same latency as the software
// synthesiser's, so a port plays the song as exactly as device 0 does.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/media/media.h"
#include "platform/media/midi_device.h"
#include "platform/media/timer_service.h"

namespace platform::media {

namespace {

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

snd_seq_t* OpenSequencer() {
  snd_lib_error_set_handler(QuietAlsaError);
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return nullptr;
  snd_seq_set_client_name(seq, "Gumleaf 5");
  return seq;
}

// An event addresses ports and queues by one byte each, though the library
// hands their numbers out as int.
std::optional<unsigned char> EventByte(int id) {
  if (id < 0 || id > UCHAR_MAX) return std::nullopt;
  return static_cast<unsigned char>(id);
}

class AlsaPort : public MidiPort {
 public:
  AlsaPort(snd_seq_t* seq, unsigned char port, std::optional<unsigned char> queue)
      : m_seq{seq}, m_port{port}, m_queue{queue} {}
  ~AlsaPort() override { snd_seq_close(m_seq); }

  void Send(int64_t dueNs, BYTE status, BYTE data1, BYTE data2) override {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    BYTE channel = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80: snd_seq_ev_set_noteoff(&event, channel, data1, data2); break;
      case 0x90: snd_seq_ev_set_noteon(&event, channel, data1, data2); break;
      case 0xA0: snd_seq_ev_set_keypress(&event, channel, data1, data2); break;
      case 0xB0: snd_seq_ev_set_controller(&event, channel, data1, data2); break;
      case 0xC0: snd_seq_ev_set_pgmchange(&event, channel, data1); break;
      case 0xD0: snd_seq_ev_set_chanpress(&event, channel, data1); break;
      case 0xE0: snd_seq_ev_set_pitchbend(&event, channel, (data1 | (data2 << 7)) - 8192); break;
      default: return;
    }
    snd_seq_ev_set_source(&event, m_port);
    snd_seq_ev_set_subs(&event);
    int64_t now = MonotonicNs();
    // A message sent at once never overtakes a timed one sent before it (a
    // reset must not come before the notes it is to stop).
    int64_t playNs = dueNs == kAtOnce ? std::max(now, m_lastPlayNs) : dueNs + kOutputLatencyNs;
    m_lastPlayNs = std::max(m_lastPlayNs, playNs);
    if (!m_queue || playNs <= now) {
      snd_seq_ev_set_direct(&event);
    } else {
      // Relative to the queue's own clock at arrival, so the two clocks never drift apart.
      int64_t wait = playNs - now;
      snd_seq_real_time_t delay{static_cast<unsigned>(wait / 1000000000), static_cast<unsigned>(wait % 1000000000)};
      snd_seq_ev_schedule_real(&event, *m_queue, 1, &delay);
    }
    snd_seq_event_output_direct(m_seq, &event);
  }

 private:
  snd_seq_t* m_seq;
  unsigned char m_port;
  std::optional<unsigned char> m_queue;  // none could be made: every message goes at once
  int64_t m_lastPlayNs{0};
};

class AlsaDevice : public MidiDevice {
 public:
  AlsaDevice(std::string name, int client, int port) : m_name{std::move(name)}, m_client{client}, m_port{port} {}
  std::string Name() const override { return m_name; }
  WORD Technology() const override { return MOD_MIDIPORT; }
  std::unique_ptr<MidiPort> Open() override {
    snd_seq_t* seq = OpenSequencer();
    if (!seq) return nullptr;
    std::optional<unsigned char> port =
        EventByte(snd_seq_create_simple_port(seq, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                             SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION));
    if (!port || snd_seq_connect_to(seq, *port, m_client, m_port) < 0) {
      snd_seq_close(seq);
      return nullptr;
    }
    std::optional<unsigned char> queue = EventByte(snd_seq_alloc_named_queue(seq, "Gumleaf 5"));
    if (queue && (snd_seq_start_queue(seq, *queue, nullptr) < 0 || snd_seq_drain_output(seq) < 0)) queue.reset();
    return std::make_unique<AlsaPort>(seq, *port, queue);
  }

 private:
  std::string m_name;
  int m_client;
  int m_port;
};

}  // namespace

std::vector<std::unique_ptr<MidiDevice>> AlsaSequencerDevices() {
  std::vector<std::unique_ptr<MidiDevice>> devices;
  snd_seq_t* seq = OpenSequencer();
  if (!seq) return devices;
  snd_seq_client_info_t* client;
  snd_seq_port_info_t* port;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(seq, client) >= 0) {
    int id = snd_seq_client_info_get_client(client);
    if (id == SND_SEQ_CLIENT_SYSTEM || id == snd_seq_client_id(seq)) continue;
    snd_seq_port_info_set_client(port, id);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(seq, port) >= 0) {
      unsigned caps = snd_seq_port_info_get_capability(port);
      const unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
      if ((caps & writable) != writable || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
      devices.push_back(std::make_unique<AlsaDevice>(snd_seq_port_info_get_name(port), id,
                                                     snd_seq_port_info_get_port(port)));
    }
  }
  snd_seq_close(seq);
  return devices;
}

}  // namespace platform::media
