// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/midi_event.h"

int32_t ReadDeltaTime(MIDI_TRACK* track) {
  int32_t value = 0;
  BYTE c;
  do {
    c = *track->cursor++;
    value = (value << 7) + (c & 0x7F);
  } while (c & 0x80);
  return value;
}

MIDI_EVENT ReadMidiEvent(MIDI_TRACK* track) {
  MIDI_EVENT event{MidiEventKind::Other, 0, 0};
  BYTE first = *track->cursor++;
  if (first == 0xFF) {
    BYTE type = *track->cursor++;
    // The check accepts a track that ends right after this type byte, so the
    // end of track's length is not read: it may lie past the data.
    if (type == 0x2F) {
      event.kind = MidiEventKind::EndOfTrack;
      return event;
    }
    int32_t length = ReadDeltaTime(track);
    // A tempo event longer than three bytes gives its first three; a shorter
    // one, or a tempo of 0, which no clock could follow, is passed over.
    if (type == 0x51 && length >= 3) {
      int32_t tempo = (track->cursor[0] << 16) | (track->cursor[1] << 8) | track->cursor[2];
      if (tempo > 0) {
        event.kind = MidiEventKind::Tempo;
        event.tempo = tempo;
      }
    }
    track->cursor += length;
    return event;
  }
  if (first >= 0xF0) {
    int32_t length = ReadDeltaTime(track);
    track->cursor += length;
    return event;
  }
  BYTE data1;
  if (first >= 0x80) {
    track->runningStatus = first;
    data1 = *track->cursor++;
  } else {
    data1 = first;
  }
  BYTE kind = track->runningStatus & 0xF0;
  BYTE data2 = (kind == 0xC0 || kind == 0xD0) ? 0 : *track->cursor++;
  event.kind = MidiEventKind::Channel;
  event.message = track->runningStatus + (data1 << 8) + (data2 << 16);
  return event;
}
