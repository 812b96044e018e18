// SPDX-License-Identifier: GPL-3.0-or-later
// The song: a Standard MIDI File that the program's reader accepts, checked
// here by a small reader of its own that follows the same rules.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "generated_files.h"

namespace makedata_test {
namespace {

// Reduces a Standard MIDI File to a few totals for each track and judges the song by them.
// ReadSong checks the header and cuts out the track chunks, CheckTrack walks the events of one
// chunk, and both report a problem as text that is empty on success. Tests that measure the song
// assert the empty text first, since after an error the list of tracks may be incomplete. Numbers
// are stored highest byte first here, and BigEndian does not check its range, so callers must make
// sure the bytes exist.
uint32_t BigEndian(const Bytes& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
  return v;
}

struct TrackSummary {
  int64_t totalTicks{0};
  std::vector<std::pair<int64_t, uint32_t>> tempos;  // tick, microseconds a quarter
  std::map<int, int> programs;                       // channel -> program
  int notesStarted{0};
  int notesLeftSounding{0};
};

struct Song {
  std::string error;  // empty when every chunk and event checked out
  int format{0}, division{0};
  std::vector<TrackSummary> tracks;
};

// Reads the event data of one track as the program's check does: delta
// times, running status, meta and system-exclusive lengths, end-of-track.
std::string CheckTrack(const Bytes& d, TrackSummary& t) {
  size_t at = 0;
  // -1 marks the end of the data and cannot be mistaken for a byte, which is 0 to 255.
  auto byte = [&]() -> int { return at < d.size() ? d[at++] : -1; };
  auto varLen = [&](int64_t& value) {
    value = 0;
    for (;;) {
      const int c = byte();
      // Each byte adds seven bits, and a set high bit announces another. The bytes 0x83 0x60 give
      // 3 * 128 + 96 = 480. The limit is tested before the shift, which keeps the value below
      // 2^30.
      if (c < 0 || value > 0x7FFFFF) return false;
      value = (value << 7) | (c & 0x7F);
      if (!(c & 0x80)) return true;
    }
  };
  int running = 0xFF;
  std::map<std::pair<int, int>, int> sounding;
  for (;;) {
    int64_t delta;
    if (!varLen(delta)) return "delta-time problem at " + std::to_string(at);
    t.totalTicks += delta;
    const int first = byte();
    if (first < 0) return "first byte problem";
    if (first == 0xFF) {
      const int type = byte();
      int64_t length;
      // The length must fit into what is left of the track, so that the tempo read and the skip
      // below stay inside it.
      if (type < 0 || !varLen(length) || at + length > d.size()) return "meta-event problem";
      if (type == 0x2F) {
        // This is the one way to succeed: end-of-track has to be the last event and use up the
        // chunk exactly.
        if (at != d.size()) return "bytes after the end of the track";
        for (const auto& [note, count] : sounding) t.notesLeftSounding += count;
        return "";
      }
      if (type == 0x51) {
        if (length != 3) return "tempo event of length " + std::to_string(length);
        // `at` still points to the event's data here; the common step below moves past it.
        t.tempos.push_back({t.totalTicks, BigEndian(d, at, 3)});
      }
      at += length;
    } else if (first == 0xF0 || first == 0xF7) {
      int64_t length;
      if (!varLen(length) || at + length > d.size()) return "sysex problem";
      at += length;
    } else if (first >= 0xF1) {
      return "incorrect first byte";
    } else {
      int data1;
      // A first byte without the high bit is already data, and the last status applies again.
      // After 90 3C 40, the bytes 3C 00 following the next delta time are another event of status
      // 90.
      if (first & 0x80) {
        running = first;
        data1 = byte();
        if (data1 < 0 || data1 >= 0x80) return "first data byte problem";
      } else {
        data1 = first;
      }
      const int kind = running & 0xF0, channel = running & 0x0F;
      int data2 = 0;
      // Program change and channel pressure carry a single data byte; reading a second would
      // swallow the next delta time.
      if (kind != 0xC0 && kind != 0xD0) {
        data2 = byte();
        if (data2 < 0 || data2 >= 0x80) return "second data byte problem";
      }
      if (kind == 0xC0) t.programs[channel] = data1;
      // A note-on with velocity 0 counts as a note-off and falls to the branch below. Notes are
      // counted by channel and key, so a key started twice needs two ends, and an end without a
      // start changes nothing.
      if (kind == 0x90 && data2 > 0) {
        ++sounding[{channel, data1}];
        ++t.notesStarted;
      } else if ((kind == 0x80 || kind == 0x90) && sounding[{channel, data1}] > 0) {
        --sounding[{channel, data1}];
      }
    }
  }
}

Song ReadSong(const Bytes& b) {
  Song s;
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || BigEndian(b, 4, 4) != 6) {
    s.error = "no header chunk";
    return s;
  }
  s.format = static_cast<int>(BigEndian(b, 8, 2));
  const int count = static_cast<int>(BigEndian(b, 10, 2));
  s.division = static_cast<int>(BigEndian(b, 12, 2));
  size_t at = 14;
  for (int i = 0; i < count; ++i) {
    if (at + 8 > b.size() || std::string(b.begin() + at, b.begin() + at + 4) != "MTrk") {
      s.error = "track chunk " + std::to_string(i) + " missing";
      return s;
    }
    const uint32_t length = BigEndian(b, at + 4, 4);
    if (at + 8 + length > b.size()) {
      s.error = "track chunk " + std::to_string(i) + " cut short";
      return s;
    }
    TrackSummary t;
    // The track gets a copy of just its chunk, so the end of `d` is the end of the track and no
    // event can read into the next one.
    const std::string problem = CheckTrack(Bytes(b.begin() + at + 8, b.begin() + at + 8 + length), t);
    if (!problem.empty()) {
      s.error = "track " + std::to_string(i) + ": " + problem;
      return s;
    }
    s.tracks.push_back(t);
    at += 8 + length;
  }
  if (at != b.size()) s.error = "bytes after the last track";
  return s;
}

Bytes SongFile() { return ReadAll(std::string(GUMLEAF_PROGRAM_DIR) + "/Gumleaf5.mid"); }

TEST(Song, IsAFormatOneFileThatReadsToTheEnd) {
  const Song s = ReadSong(SongFile());
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.format, 1);
  EXPECT_EQ(s.division, 480);
  EXPECT_GE(s.tracks.size(), 4u);  // the tempo track and at least three instruments
}

TEST(Song, TheCheckerRejectsABrokenFile) {
  Bytes b = SongFile();
  // The last chunk now declares more bytes than the file holds, so ReadSong stops at its length
  // check.
  Bytes cut(b.begin(), b.end() - 2);  // the last end-of-track loses its bytes
  EXPECT_NE(ReadSong(cut).error, "");
  // Byte 14 is the first letter of the first "MTrk" tag, right after the 14 bytes of the header
  // chunk.
  b[14] = 'X';
  EXPECT_NE(ReadSong(b).error, "");
}

TEST(Song, HasMelodyChordsAndBassOnGeneralMidiPrograms) {
  const Song s = ReadSong(SongFile());
  ASSERT_EQ(s.error, "");
  std::set<int> tunedChannels;
  int playingTracks = 0;
  for (const TrackSummary& t : s.tracks) {
    for (const auto& [channel, program] : t.programs)
      if (channel != 9) tunedChannels.insert(channel);
    playingTracks += t.notesStarted > 0;
  }
  EXPECT_GE(tunedChannels.size(), 3u);
  EXPECT_GE(playingTracks, 3);
}

TEST(Song, LastsUnderTwoMinutesAndLoopsOnABarLine) {
  const Song s = ReadSong(SongFile());
  ASSERT_EQ(s.error, "");
  ASSERT_FALSE(s.tracks[0].tempos.empty()) << "the first track sets the tempo";
  EXPECT_EQ(s.tracks[0].tempos[0].first, 0);
  const int64_t end = s.tracks[0].totalTicks;
  for (const TrackSummary& t : s.tracks) {
    EXPECT_EQ(t.totalTicks, end) << "every track ends together, so the restart comes on time";
    EXPECT_EQ(t.notesLeftSounding, 0) << "no note may hang over the restart";
  }
  // A bar is taken as four quarters, 4 * 480 = 1920 ticks.
  EXPECT_EQ(end % (4 * s.division), 0) << "the song ends on a bar line";
  double seconds = 0;
  int64_t tick = 0;
  uint32_t tempo = 500000;
  for (const auto& [at, next] : s.tracks[0].tempos) {
    // Each tempo lasts until the next one: 1920 ticks at 500000 microseconds a quarter are 1920 *
    // 500000 / 1e6 / 480 = 2 seconds. The first event lies at tick 0 and adds nothing.
    seconds += static_cast<double>((at - tick) * tempo) / 1e6 / s.division;
    tick = at;
    tempo = next;
  }
  // The last tempo has no successor, so its stretch up to the end is added here.
  seconds += static_cast<double>((end - tick) * tempo) / 1e6 / s.division;
  EXPECT_GE(seconds, 40.0);
  EXPECT_LE(seconds, 90.0);
}

}  // namespace
}  // namespace makedata_test
