// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/midi_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "midi_fixtures.h"

namespace {

// Checks the MIDI file loader and the two byte readers. Files are built in memory from chunks and
// events, written to a scratch directory and loaded from there, since the loader takes a path. A
// table of small files pairs each with its exact error message, or with null for success, and
// further tests compare the filled record, a RIFF-wrapped copy and the readers' positions. A
// loaded record owns its tracks and is released with FreeMidiFile.
struct LoadCase {
  const char* name;
  Bytes file;
  const char* error;  // null: loads
};

// Puts raw event bytes into a valid format 0 file at 480 ticks per quarter note, so that an error
// comes from the events and not from the headers.
Bytes OneTrack(const Bytes& events) { return Smf(0, 480, {events}); }

// Eight deltas of 0x0FFFFFFF fill a 32-bit total; a ninth cannot fit.
Bytes HugeDeltas(int count) {
  Bytes events;
  // Each round is seven bytes: a four-byte delta and an empty text event. Eight deltas add up to 8
  // * 268435455 = 2147483640, just 7 below the largest signed 32-bit value. The ninth delta ends
  // at byte 8 * 7 + 4 = 60, which is the offset in the expected overflow message.
  for (int i = 0; i < count; ++i) events = events + Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00};
  return events + kEndOfTrack;
}

Bytes LongText() {
  // The length takes two bytes: 0x81 0x48 is 1 * 128 + 72 = 200, the number of letters added
  // below.
  Bytes text{0x00, 0xFF, 0x01, 0x81, 0x48};
  text.insert(text.end(), 200, 'a');
  return text + kEndOfTrack;
}

// A note switched on at once and off 0x60 = 96 ticks later. It is eight bytes long, so a track
// with nothing after it fails at offset 8, where the next delta should start.
const Bytes kNote{0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00};

std::vector<LoadCase> LoadCases() {
  // Offsets in the messages count from the first byte of the track's data and tell where reading
  // stopped: {0x00, 0x90, 0x80} fails at 3 because the bad byte has been consumed, while {0x00,
  // 0x90, 0x3C} also gives 3 because the data ends there. The texts are compared exactly,
  // including the SysEx data message, which has no colon after its offset. A delta may have
  // leading groups of zero bits, so five bytes can still mean 128, and bytes after the end of
  // track are not examined.
  return {
      {"format 0, one track", OneTrack(kNote + kEndOfTrack), nullptr},
      {"format 1, three tracks", Smf(1, 96, {kEndOfTrack, kNote + kEndOfTrack, kEndOfTrack}), nullptr},
      {"format 0 with two tracks", Smf(0, 480, {kEndOfTrack, kEndOfTrack}),
       "Error due to inconsistent information in MIDI header chunk."},
      {"format 3", Smf(3, 480, {kEndOfTrack}), "Error due to inconsistent information in MIDI header chunk."},
      {"format 2", Smf(2, 480, {kEndOfTrack}), "The format of this MIDI file is not supported by this program."},
      {"SMPTE division", Smf(1, 0xE728, {kEndOfTrack}),
       "The SMPTE time codes used in this file are not supported by this program."},
      {"header length 8", Chunk("MThd", BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(480, 2) + Bytes{0, 0}) +
                              Chunk("MTrk", kEndOfTrack),
       "Error encountered when reading the MIDI header chunk."},
      {"not a MIDI file", Bytes(20, 'x'), "Error encountered when reading the MIDI header chunk."},
      {"two RIFF headers", RiffWrapped(RiffWrapped(OneTrack(kEndOfTrack))),
       "Error encountered when reading the MIDI header chunk."},
      {"shorter than a header", Bytes{'M', 'T', 'h', 'd', 0, 0}, "Error encountered when reading the MIDI file header."},
      {"RIFF header cut short", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'},
       "Error encountered when reading the MIDI file header."},
      {"another chunk between tracks",
       Header(1, 2, 480) + Chunk("MTrk", kEndOfTrack) + Chunk("XFIH", Bytes{1, 2}) + Chunk("MTrk", kEndOfTrack),
       "Error encountered when reading track chunk."},
      {"fewer tracks than declared", Header(1, 2, 480) + Chunk("MTrk", kEndOfTrack),
       "Error encountered when reading track chunk."},
      {"track data cut short", Header(0, 1, 480) + Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 9} + kEndOfTrack,
       "Error encountered when reading track chunk."},
      {"track length far beyond the file", Header(0, 1, 480) + Bytes{'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xF0} +
                                               kEndOfTrack,
       "Error encountered when reading track chunk."},
      {"empty track", Smf(0, 480, {Bytes{}}), "Error encountered in file: Track 0 Offset 0: Delta-time problem."},
      {"no end of track", OneTrack(kNote), "Error encountered in file: Track 0 Offset 8: Delta-time problem."},
      {"five-byte delta of 128", OneTrack(Bytes{0x80, 0x80, 0x80, 0x81, 0x00, 0xFF, 0x2F, 0x00}), nullptr},
      {"delta beyond 28 bits", OneTrack(Bytes{0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00}),
       "Error encountered in file: Track 0 Offset 5: Delta-time problem."},
      {"running status", OneTrack(Bytes{0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40} + kEndOfTrack), nullptr},
      {"running status kept across meta and sysex",
       OneTrack(Bytes{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x00, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3E, 0x40} +
                kEndOfTrack),
       nullptr},
      {"data byte before any status", OneTrack(Bytes{0x00, 0x3C, 0x40} + kEndOfTrack), nullptr},
      {"status without data", OneTrack(Bytes{0x00, 0x90, 0x80} + kEndOfTrack),
       "Error encountered in file: Track 0 Offset 3: Message first data byte problem."},
      {"note without velocity", OneTrack(Bytes{0x00, 0x90, 0x3C}),
       "Error encountered in file: Track 0 Offset 3: Message second data byte problem."},
      {"program change has one data byte", OneTrack(Bytes{0x00, 0xC0, 0x05, 0x00, 0xD0, 0x10} + kEndOfTrack), nullptr},
      {"200-byte text", OneTrack(LongText()), nullptr},
      {"delta without event", OneTrack(Bytes{0x00}), "Error encountered in file: Track 0 Offset 1: First byte problem."},
      {"meta without type", OneTrack(Bytes{0x00, 0xFF}),
       "Error encountered in file: Track 0 Offset 2: Second byte problem on meta-event."},
      {"text meta without length", OneTrack(Bytes{0x00, 0xFF, 0x01, 0x81}),
       "Error encountered in file: Track 0 Offset 4: Variable-length problem on meta-event."},
      {"text meta cut short", OneTrack(Bytes{0x00, 0xFF, 0x01, 0x05, 0x41}),
       "Error encountered in file: Track 0 Offset 5: Variable-length data on meta-event."},
      {"other meta without length", OneTrack(Bytes{0x00, 0xFF, 0x51}),
       "Error encountered in file: Track 0 Offset 3: Length problem on meta-event."},
      {"other meta cut short", OneTrack(Bytes{0x00, 0xFF, 0x51, 0x03, 0x07}),
       "Error encountered in file: Track 0 Offset 5: Data problem on meta-event."},
      {"sysex without length", OneTrack(Bytes{0x00, 0xF0}),
       "Error encountered in file: Track 0 Offset 2: Variable-length problem on SysEx message."},
      {"sysex cut short", OneTrack(Bytes{0x00, 0xF7, 0x04, 0x01}),
       "Error encountered in file: Track 0 Offset 4 Variable-Length data on SysEx message."},
      {"system common byte", OneTrack(Bytes{0x00, 0xF2} + kEndOfTrack),
       "Error encountered in file: Track 0 Offset 2: Incorrect first byte."},
      {"total ticks at the limit", OneTrack(HugeDeltas(8)), nullptr},
      {"total ticks overflow", OneTrack(HugeDeltas(9)),
       "Error encountered in file: Track 0 Offset 60: Total ticks can't fit in integer."},
      {"second track bad", Smf(1, 96, {kEndOfTrack, Bytes{0x00, 0xF4}}),
       "Error encountered in file: Track 1 Offset 2: Incorrect first byte."},
      {"bytes after end of track", OneTrack(kEndOfTrack + Bytes{0xF4, 0xF4}), nullptr},
  };
}

TEST(MidiFileReader, EveryMessageAndEdgeCase) {
  ScratchDirectory dir;
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.name);
    std::string path = dir.Write("case.mid", c.file);
    // Zeroed first, so that tracks is null unless the loader sets it.
    MIDI_FILE midi{};
    const char* error = LoadMidiFile(path.c_str(), &midi);
    if (c.error) {
      ASSERT_NE(error, nullptr);
      EXPECT_STREQ(error, c.error);
      // A failed load must leave no tracks behind, even when an earlier track was read without
      // error, as in the case with a bad second track.
      EXPECT_EQ(midi.tracks, nullptr);
    } else {
      // The message is streamed only when the check fails, and then error is not null.
      EXPECT_EQ(error, nullptr) << error;
      EXPECT_NE(midi.tracks, nullptr);
      // 500000 microseconds per quarter note, or 120 beats a minute, is the MIDI default until a
      // tempo event changes it.
      EXPECT_EQ(midi.tempo, 500000);
    }
    // Runs after failures as well, so releasing a record without tracks has to work.
    FreeMidiFile(&midi);
  }
}

TEST(MidiFileReader, MissingFile) {
  MIDI_FILE midi{};
  EXPECT_STREQ(LoadMidiFile("/nonexistent/Gumleaf5.mid", &midi), "File cannot be loaded for reading.");
}

TEST(MidiFileReader, FillsTheRecordAndCountsTicks) {
  ScratchDirectory dir;
  Bytes text = LongText();
  // The first track's delta is 0x83 0x60 = 3 * 128 + 96 = 480 ticks. The second lasts the note's
  // 96 ticks plus 0x81 0x00 = 128, together 224. The text track has no delta above zero, so its
  // total is 0.
  Bytes file = Smf(1, 96, {Bytes{0x83, 0x60, 0xFF, 0x2F, 0x00}, kNote + Bytes{0x81, 0x00, 0xFF, 0x2F, 0x00}, text});
  std::string path = dir.Write("song.mid", file);
  MIDI_FILE midi{};
  // An arbitrary value set before loading, to show that the loader does not clear the whole
  // record.
  midi.outputHandle = reinterpret_cast<HMIDIOUT>(42);
  ASSERT_EQ(LoadMidiFile(path.c_str(), &midi), nullptr);
  EXPECT_EQ(midi.format, 1);
  EXPECT_EQ(midi.trackCount, 3);
  EXPECT_EQ(midi.division, 96);
  EXPECT_EQ(midi.outputHandle, reinterpret_cast<HMIDIOUT>(42)) << "the reader leaves the playback fields alone";
  EXPECT_EQ(midi.tracks[0].totalTicks, 480);
  EXPECT_EQ(midi.tracks[1].totalTicks, 0x60 + 128);
  EXPECT_EQ(midi.tracks[2].totalTicks, 0);
  // Asserted first, so that memcmp does not read beyond a shorter track. The track keeps its event
  // bytes as they were in the file.
  ASSERT_EQ(midi.tracks[2].length, text.size());
  EXPECT_EQ(std::memcmp(midi.tracks[2].data, text.data(), text.size()), 0);
  EXPECT_EQ(midi.tracks[1].cursor, nullptr);
  FreeMidiFile(&midi);
  EXPECT_EQ(midi.tracks, nullptr);
  FreeMidiFile(&midi);  // a released record may be released again
}

TEST(MidiFileReader, RiffWrappedLoadsLikeTheBareFile) {
  ScratchDirectory dir;
  Bytes smf = Smf(1, 240, {Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20} + kEndOfTrack, kNote + kEndOfTrack});
  MIDI_FILE bare{}, wrapped{};
  ASSERT_EQ(LoadMidiFile(dir.Write("bare.mid", smf).c_str(), &bare), nullptr);
  // The wrapper must leave no trace in the record: header fields, track bytes and tick totals are
  // compared with those of the bare file.
  ASSERT_EQ(LoadMidiFile(dir.Write("wrapped.rmi", RiffWrapped(smf)).c_str(), &wrapped), nullptr);
  EXPECT_EQ(wrapped.format, bare.format);
  EXPECT_EQ(wrapped.trackCount, bare.trackCount);
  EXPECT_EQ(wrapped.division, bare.division);
  for (int i = 0; i < bare.trackCount; ++i) {
    ASSERT_EQ(wrapped.tracks[i].length, bare.tracks[i].length);
    EXPECT_EQ(std::memcmp(wrapped.tracks[i].data, bare.tracks[i].data, bare.tracks[i].length), 0);
    EXPECT_EQ(wrapped.tracks[i].totalTicks, bare.tracks[i].totalTicks);
  }
  FreeMidiFile(&bare);
  FreeMidiFile(&wrapped);
}

TEST(MidiFileReader, ByteReaders) {
  struct VarLenCase {
    Bytes bytes;
    int32_t value;
    // How far the position moves, also on failure: {0x81} announces another byte that is not
    // there, so the result is -1 with one byte consumed.
    long consumed;
  };
  // Each byte adds seven bits, and a set top bit means that another follows: 0x81 0x00 is 1 * 128
  // + 0. Values above 0x0FFFFFFF give -1, though all five bytes are consumed. What counts is the
  // value and not the length, as the five-byte form of 128 shows.
  const VarLenCase cases[] = {
      {{0x00}, 0, 1},
      {{0x7F}, 0x7F, 1},
      {{0x81, 0x00}, 0x80, 2},
      {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4},
      {{0x80, 0x80, 0x80, 0x81, 0x00}, 128, 5},
      {{0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, -1, 5},
      {{0x81}, -1, 1},
      {{}, -1, 0},
  };
  for (const VarLenCase& c : cases) {
    // The range runs from the next byte to one past the last, so equal pointers mean that nothing
    // is left, as in the empty case.
    MIDI_BYTES bytes{c.bytes.data(), c.bytes.data() + c.bytes.size()};
    EXPECT_EQ(ReadVarLen(&bytes), c.value);
    EXPECT_EQ(bytes.position - c.bytes.data(), c.consumed);
  }
  const BYTE one[] = {0xFE};
  MIDI_BYTES bytes{one, one + 1};
  // A byte comes back as 0 to 255 without sign extension, so that 0xFE cannot be confused with a
  // negative result. At the end the reader returns -1 and the position stays put, so it does not
  // run past the data.
  EXPECT_EQ(ReadByte(&bytes), 0xFE);
  EXPECT_EQ(ReadByte(&bytes), -1);
  EXPECT_EQ(bytes.position, one + 1);
}

}  // namespace
