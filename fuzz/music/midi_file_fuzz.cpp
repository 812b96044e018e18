// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes through the MIDI reader: the whole load from a file, and the
// track check on a buffer of exactly the track's size, so that any read past
// it is caught.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/support/scratch_space.h"
#include "music/midi_event.h"
#include "music/midi_file.h"

namespace {

// Walks a checked track with the sequencer's own unchecked reads: the check
// must have made every one of them safe (ASan sees any read past the data).
void WalkLikeThePlayer(MIDI_TRACK track) {
  track.cursor = track.data;
  for (;;) {
    ReadDeltaTime(&track);
    if (ReadMidiEvent(&track).kind == MidiEventKind::EndOfTrack) return;
    if (track.cursor > track.data + track.length) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchSpace scratch;
  static const std::string path = (scratch.Folder() / "song.mid").string();
  if (scratch.Write("song.mid", data, size)) {
    MIDI_FILE midi{};
    if (!LoadMidiFile(path.c_str(), &midi))
      for (int i = 0; i < midi.trackCount; ++i) WalkLikeThePlayer(midi.tracks[i]);
    FreeMidiFile(&midi);
  }

  MIDI_TRACK track{};
  track.length = static_cast<DWORD>(size);
  track.data = new BYTE[size ? size : 1];
  if (size) std::memcpy(track.data, data, size);
  if (!CheckTrack(&track, 0)) WalkLikeThePlayer(track);
  delete[] track.data;
  return 0;
}
