// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/midi_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Loads a Standard MIDI File into memory and checks each track's event stream before it can be
// played. LoadMidiFile opens the file and hands it to ReadSong, which reads the header and
// allocates the track table; ReadTracks then fills each track through ReadTrackData and passes it
// to CheckTrack. A problem travels back up as a text pointer, null meaning success, and
// LoadMidiFile frees the partly filled record when it gets one. The two static buffers hold the
// messages that are composed at run time.
char trackMessage[80];
char fileMessage[256];

const char* const kCannotOpen = "File cannot be loaded for reading.";
const char* const kHeaderUnreadable = "Error encountered when reading the MIDI file header.";
const char* const kBadHeaderChunk = "Error encountered when reading the MIDI header chunk.";
const char* const kSmpte = "The SMPTE time codes used in this file are not supported by this program.";
const char* const kInconsistent = "Error due to inconsistent information in MIDI header chunk.";
const char* const kFormat2 = "The format of this MIDI file is not supported by this program.";
const char* const kNoMemory = "Error encountered when allocating memory for this file.";
const char* const kBadTrackChunk = "Error encountered when reading track chunk.";

uint16_t BigEndian16(const BYTE* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t BigEndian32(const BYTE* p) {
  // The top byte is widened before its shift, as shifting a promoted int by 24 could reach the
  // sign bit. The bytes 00 00 01 2C give 300.
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool ReadExactly(HANDLE file, void* buffer, DWORD count) {
  DWORD read = 0;
  // ReadFile also succeeds with fewer bytes at the end of the file, so the count has to be
  // compared as well.
  return ReadFile(file, buffer, count, &read, nullptr) && read == count;
}

// Skips count bytes of the range; false, at the end, when it runs out first.
bool SkipBytes(MIDI_BYTES* bytes, int32_t count) {
  // Comparing the bytes left, rather than adding count first, never forms a pointer past the end.
  // Count must not be negative; both callers rule that out beforehand.
  if (bytes->end - bytes->position < count) {
    bytes->position = bytes->end;
    return false;
  }
  bytes->position += count;
  return true;
}

// Reads a length and then that many bytes, as meta and system-exclusive events have.
const char* SkipCounted(MIDI_BYTES* bytes, const char* lengthProblem, const char* dataProblem) {
  int32_t length = ReadVarLen(bytes);
  if (length < 0) return lengthProblem;
  if (!SkipBytes(bytes, length)) return dataProblem;
  return nullptr;
}

// Reads the track's event data. The buffer grows with the bytes that really
// arrive, so a damaged length of gigabytes in a small file fails as a short
// track instead of first taking that much memory.
const char* ReadTrackData(HANDLE file, MIDI_TRACK* track) {
  constexpr DWORD kFirstPiece = 64 * 1024;
  DWORD have = 0;
  // The second condition sends a track of length 0 round once, so that its data pointer is not
  // null.
  while (have < track->length || !track->data) {
    // The buffer starts at 64 KiB and then at most doubles: a track of 200 KiB arrives in pieces
    // of 64, 64 and 72 KiB.
    DWORD piece = std::min(track->length - have, std::max(have, kFirstPiece));
    BYTE* grown = new (std::nothrow) BYTE[have + piece]();
    if (!grown) return kNoMemory;
    if (have) std::memcpy(grown, track->data, have);
    delete[] track->data;
    // The track owns the new buffer before the read, so FreeMidiFile releases it if the read
    // fails.
    track->data = grown;
    if (!ReadExactly(file, track->data + have, piece)) return kBadTrackChunk;
    have += piece;
  }
  return nullptr;
}

const char* ReadTracks(HANDLE file, MIDI_FILE* midi) {
  for (int i = 0; i < midi->trackCount; ++i) {
    BYTE header[8];
    if (!ReadExactly(file, header, sizeof header) || std::memcmp(header, "MTrk", 4) != 0) return kBadTrackChunk;
    MIDI_TRACK& track = midi->tracks[i];
    track.length = BigEndian32(header + 4);
    if (const char* problem = ReadTrackData(file, &track)) return problem;
    if (const char* problem = CheckTrack(&track, i)) {
      // The problem text lies in trackMessage; a second buffer is needed because snprintf must not
      // write over its own source.
      std::snprintf(fileMessage, sizeof fileMessage, "Error encountered in file: %s", problem);
      return fileMessage;
    }
  }
  return nullptr;
}

const char* ReadSong(HANDLE file, MIDI_FILE* midi) {
  BYTE header[14];
  // A RIFF MIDI file has 20 bytes before the MIDI header; only its first identifier is looked at.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ReadExactly(file, header, sizeof header)) return kHeaderUnreadable;
    if (std::memcmp(header, "RIFF", 4) != 0) break;
    // The 14 bytes already read and these 6 make up the wrapper's 20, so the second round starts
    // at the MIDI header.
    BYTE skipped[6];
    if (!ReadExactly(file, skipped, sizeof skipped)) return kHeaderUnreadable;
  }
  if (std::memcmp(header, "MThd", 4) != 0 || BigEndian32(header + 4) != 6) return kBadHeaderChunk;
  midi->format = static_cast<int16_t>(BigEndian16(header + 8));
  midi->trackCount = static_cast<int16_t>(BigEndian16(header + 10));
  midi->division = static_cast<int16_t>(BigEndian16(header + 12));
  // A set top bit marks SMPTE time and shows as a negative number here: 0xE728 becomes -6360.
  if (midi->division < 0) return kSmpte;
  midi->tempo = 500000;
  if (midi->format < 0 || midi->format > 2 || (midi->format == 0 && midi->trackCount != 1)) return kInconsistent;
  if (midi->format == 2) return kFormat2;
  // A negative track count reads no tracks, as the loop over them does nothing.
  size_t count = midi->trackCount > 0 ? static_cast<size_t>(midi->trackCount) : 0;
  // The empty parentheses zero every entry, so after a failure midway the tracks not yet reached
  // have null data, which FreeMidiFile can delete.
  midi->tracks = new (std::nothrow) MIDI_TRACK[count]();
  if (!midi->tracks) return kNoMemory;
  return ReadTracks(file, midi);
}

}  // namespace

int ReadByte(MIDI_BYTES* bytes) {
  if (bytes->position >= bytes->end) return -1;
  return *bytes->position++;
}

int32_t ReadVarLen(MIDI_BYTES* bytes) {
  int32_t value = 0;
  int c;
  do {
    c = ReadByte(bytes);
    // Another byte is refused once the value exceeds 0x7FFFFF, so the shift by 7 can't overflow
    // into the sign. The bytes 81 48 give 1 * 128 + 72 = 200.
    if (c < 0 || value > 0x7FFFFF) return -1;
    value = (value << 7) + (c & 0x7F);
  } while (c & 0x80);
  return value;
}

// Walks the track as a player would: a delta time, a status byte or running status, then the data.
// Only an end-of-track event leads to success, so a track that merely runs out of bytes fails. The
// offset in a message is where reading stopped.
const char* CheckTrack(MIDI_TRACK* track, int trackIndex) {
  MIDI_BYTES bytes{track->data, track->data + track->length};
  int runningStatus = 0xFF;
  int64_t totalTicks = 0;
  track->totalTicks = 0;
  const char* problem = nullptr;
  for (;;) {
    int32_t delta = ReadVarLen(&bytes);
    if (delta < 0) {
      problem = "Delta-time problem.";
      break;
    }
    // Summed in 64 bits, so that an overflow is seen before the total is narrowed to 32.
    totalTicks += delta;
    if (totalTicks > INT32_MAX) {
      problem = "Total ticks can't fit in integer.";
      break;
    }
    track->totalTicks = static_cast<int32_t>(totalTicks);
    int first = ReadByte(&bytes);
    if (first < 0) {
      problem = "First byte problem.";
      break;
    }
    if (first == 0xFF) {
      int type = ReadByte(&bytes);
      if (type < 0) {
        problem = "Second byte problem on meta-event.";
        break;
      }
      if (type == 0x2F) return nullptr;  // whatever follows end of track is ignored
      // Both branches skip the data in the same way; only the wording of the messages depends on
      // the type.
      if (type <= 0x06 || type == 0x7F)
        problem = SkipCounted(&bytes, "Variable-length problem on meta-event.", "Variable-length data on meta-event.");
      else
        problem = SkipCounted(&bytes, "Length problem on meta-event.", "Data problem on meta-event.");
    } else if (first == 0xF0 || first == 0xF7) {
      int32_t length = ReadVarLen(&bytes);
      if (length < 0) {
        problem = "Variable-length problem on SysEx message.";
      } else if (!SkipBytes(&bytes, length)) {
        // This one message has no colon after its offset.
        std::snprintf(trackMessage, sizeof trackMessage, "Track %i Offset %i Variable-Length data on SysEx message.",
                      trackIndex, static_cast<int>(bytes.position - track->data));
        return trackMessage;
      }
    } else if (first > 0xF0) {
      problem = "Incorrect first byte.";
    } else {
      // A first byte below 0x80 is already the first data byte of a message under the running
      // status. After 90 3C 40, the bytes 00 3E 40 mean a delta of 0 and another note with status
      // 90.
      if (first >= 0x80) {
        runningStatus = first;
        int data = ReadByte(&bytes);
        if (data < 0 || data >= 0x80) {
          problem = "Message first data byte problem.";
          break;
        }
      }
      int kind = runningStatus & 0xF0;
      // Program change (C0) and channel pressure (D0) have one data byte, the other channel
      // messages two.
      if (kind != 0xC0 && kind != 0xD0) {
        int data = ReadByte(&bytes);
        if (data < 0 || data >= 0x80) problem = "Message second data byte problem.";
      }
    }
    if (problem) break;
  }
  std::snprintf(trackMessage, sizeof trackMessage, "Track %i Offset %i: %s", trackIndex,
                static_cast<int>(bytes.position - track->data), problem);
  return trackMessage;
}

const char* LoadMidiFile(const char* fileName, MIDI_FILE* midi) {
  HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return kCannotOpen;
  const char* problem = ReadSong(file, midi);
  CloseHandle(file);
  // If the load failed before the track table existed, tracks is still null from the caller's
  // zeroed record and nothing is freed.
  if (problem) FreeMidiFile(midi);
  return problem;
}

void FreeMidiFile(MIDI_FILE* midi) {
  if (!midi->tracks) return;
  for (int i = 0; i < midi->trackCount; ++i) delete[] midi->tracks[i].data;
  delete[] midi->tracks;
  // With the pointer cleared, a second call returns at once instead of freeing twice.
  midi->tracks = nullptr;
}
