// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the events of a checked track as the sequencer plays them: without
// bounds checks, relying on the reader's check of every track.
#pragma once

#include "music/midi_file.h"

enum class MidiEventKind {
  Channel,     // message: a short message for the device
  Tempo,       // tempo: microseconds per quarter note
  EndOfTrack,
  Other,       // skipped: other meta events, system exclusive
};

struct MIDI_EVENT {
  MidiEventKind kind;
  DWORD message;  // status + data1 * 256 + data2 * 65536
  int32_t tempo;
};

// The delta time at the track's cursor.
int32_t ReadDeltaTime(MIDI_TRACK* track);
// The event at the track's cursor; the cursor moves past it, and a status byte
// becomes the track's running status.
MIDI_EVENT ReadMidiEvent(MIDI_TRACK* track);
