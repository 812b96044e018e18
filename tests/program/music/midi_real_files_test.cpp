// SPDX-License-Identifier: GPL-3.0-or-later
// Real files nobody here wrote: what abc2midi makes of a few tunes, and the
// General MIDI songs a Debian package ships. midicsv counts each track's ticks
// independently.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "midi_fixtures.h"
#include "music/midi_file.h"

namespace fs = std::filesystem;

namespace {

bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Track number (0-based) to the time of its End_track line, from midicsv.
std::map<int, int> EndTicksByMidicsv(const std::string& path) {
  std::map<int, int> ends;
  FILE* pipe = popen(("midicsv " + Quoted(path) + " 2>/dev/null").c_str(), "r");
  if (!pipe) return ends;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    int track = 0, time = 0;
    char type[64] = {};
    if (std::sscanf(line, "%d, %d, %63[A-Za-z_]", &track, &time, type) == 3 && std::string{type} == "End_track")
      ends[track - 1] = time;
  }
  pclose(pipe);
  return ends;
}

void ExpectLoadsWithMidicsvTicks(const std::string& path) {
  SCOPED_TRACE(path);
  MIDI_FILE midi{};
  const char* error = LoadMidiFile(path.c_str(), &midi);
  ASSERT_EQ(error, nullptr) << error;
  std::map<int, int> ends = EndTicksByMidicsv(path);
  ASSERT_EQ(static_cast<int>(ends.size()), midi.trackCount);
  for (int i = 0; i < midi.trackCount; ++i) EXPECT_EQ(midi.tracks[i].totalTicks, ends[i]) << "track " << i;
  FreeMidiFile(&midi);
}

const char* const kTunes[] = {
    // Two voices with chords, a tempo and program changes.
    "X:1\nT:Piano and strings\nM:4/4\nL:1/8\nQ:1/4=96\nK:C\nV:1\n%%MIDI program 0\nV:2\n%%MIDI program 48\n"
    "[V:1] c2 e2 g2 c'2 | b2 g2 d2 B2 | A2 c2 e2 a2 | g4 z4 |\n"
    "[V:2] [C,8E,8G,8] | [D,8G,8B,8] | [A,,8C,8E,8] | [G,,8B,,8D,8] |\n",
    // Triplets, ties, a repeat and a key with sharps.
    "X:2\nT:Jig\nM:6/8\nL:1/8\nQ:3/8=120\nK:D\n|:d2A ABA|(3FGA d2-d2|fed cBA|1 d3 d2A:|2 d3 D3|]\n",
    // Dynamics, accompaniment chords and a change of metre.
    "X:3\nT:Waltz\nM:3/4\nL:1/4\nQ:1/4=140\nK:G\n!p!\"G\"G B d|\"C\"e2 c|!f!\"D\"d3|M:2/4\n\"G\"G2|]\n",
};

TEST(MidiRealFiles, Abc2midiTunes) {
  if (!HaveProgram("abc2midi") || !HaveProgram("midicsv")) GTEST_SKIP() << "abcmidi or midicsv is not installed";
  ScratchDirectory dir;
  int index = 0;
  for (const char* tune : kTunes) {
    std::string abc = (dir.Path() / ("tune" + std::to_string(index) + ".abc")).string();
    std::string mid = (dir.Path() / ("tune" + std::to_string(index) + ".mid")).string();
    std::ofstream(abc) << tune;
    ASSERT_EQ(std::system(("abc2midi " + Quoted(abc) + " -o " + Quoted(mid) + " >/dev/null 2>&1").c_str()), 0);
    ExpectLoadsWithMidicsvTicks(mid);
    ++index;
  }
}

TEST(MidiRealFiles, OpenMsxSongs) {
  const fs::path folder{"/usr/share/games/openttd/baseset/openmsx"};
  if (!fs::is_directory(folder) || !HaveProgram("midicsv")) GTEST_SKIP() << "openttd-openmsx or midicsv is missing";
  int songs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".mid") continue;
    ExpectLoadsWithMidicsvTicks(entry.path().string());
    ++songs;
  }
  EXPECT_GT(songs, 20);
}

}  // namespace
