// SPDX-License-Identifier: GPL-3.0-or-later
// The Standard MIDI File reader: formats 0 and 1 in musical time, bare or in a
// RIFF MIDI wrapper. Every track is checked byte by byte at load, so that the
// sequencer can later walk it without bounds checks.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct MIDI_TRACK {
  DWORD length;          // bytes of event data
  BYTE* data;            // the event data, owned by the track
  BYTE* cursor;          // the sequencer's read position
  BYTE runningStatus;    // the sequencer's current status byte
  DWORD deltaPending;    // the sequencer has read the delta time before the next event
  DWORD ended;           // the end-of-track event has been played
  // Countdown to the next event; fractions carry over. Double precision: a
  // single-precision countdown drifts by milliseconds over a song.
  double remainingTicks;
  int32_t totalTicks;    // sum of the delta times up to end of track
};

// The song record. The output handle comes first: the sequencer's playback
// record extends this one and keeps its device here.
struct MIDI_FILE {
  HMIDIOUT outputHandle;
  int16_t format;
  int16_t trackCount;
  int16_t division;  // ticks per quarter note
  int32_t tempo;     // microseconds per quarter note
  MIDI_TRACK* tracks;
};

// Loads into a record whose file part is zeroed. Null on success, else the
// reason: a constant text, or a buffer the next failing load overwrites. On
// failure nothing stays allocated.
const char* LoadMidiFile(const char* fileName, MIDI_FILE* file);
// Releases each track's data and the track table; safe on a partly filled one.
void FreeMidiFile(MIDI_FILE* file);

// A range of bytes the readers walk; the position only ever advances.
struct MIDI_BYTES {
  const BYTE* position;
  const BYTE* end;
};
// The next byte (0 to 255), or -1 at the end without advancing.
int ReadByte(MIDI_BYTES* bytes);
// A variable-length quantity of at most four bytes, or -1.
int32_t ReadVarLen(MIDI_BYTES* bytes);
// Checks one track's events and sets its total ticks. Null when the track is
// good, else the message (in a buffer the next failing check overwrites).
const char* CheckTrack(MIDI_TRACK* track, int trackIndex);
