// The ALSA sequencer's writable ports as further MIDI output devices. Machines
// without the sequencer (no /dev/snd/seq) simply have none.
#include <alsa/asoundlib.h>

#include "platform/media/media.h"
#include "platform/media/midi_device.h"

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

class AlsaPort : public MidiPort {
 public:
  AlsaPort(snd_seq_t* seq, int port) : m_seq{seq}, m_port{port} {}
  ~AlsaPort() override { snd_seq_close(m_seq); }

  void Send(BYTE status, BYTE data1, BYTE data2) override {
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
    snd_seq_ev_set_direct(&event);
    snd_seq_event_output_direct(m_seq, &event);
  }

 private:
  snd_seq_t* m_seq;
  int m_port;
};

class AlsaDevice : public MidiDevice {
 public:
  AlsaDevice(std::string name, int client, int port) : m_name{std::move(name)}, m_client{client}, m_port{port} {}
  std::string Name() const override { return m_name; }
  WORD Technology() const override { return MOD_MIDIPORT; }
  std::unique_ptr<MidiPort> Open() override {
    snd_seq_t* seq = OpenSequencer();
    if (!seq) return nullptr;
    int port = snd_seq_create_simple_port(seq, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_to(seq, port, m_client, m_port) < 0) {
      snd_seq_close(seq);
      return nullptr;
    }
    return std::make_unique<AlsaPort>(seq, port);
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
