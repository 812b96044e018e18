// Outside bytes through the MIDI reader: the whole load from a file, and the
// track check on a buffer of exactly the track's size, so that any read past
// it is caught.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "music/midi_event.h"
#include "music/midi_file.h"

namespace {

std::string ScratchFile() {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string{dir} + "/gumleaf-fuzz-" + std::to_string(getpid()) + ".mid";
}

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
  static const std::string path = ScratchFile();
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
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
