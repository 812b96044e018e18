// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/song.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace makedata {

namespace {

constexpr int Q = kTicksPerQuarter, E = Q / 2, H = 2 * Q, DH = 3 * Q, W = 4 * Q;
constexpr int kBar = W;
constexpr int kTempo = 447761;  // microseconds a quarter: 134 beats a minute

// General MIDI programs (0-based)
constexpr int kFlute = 73, kXylophone = 13, kPiano = 0, kAcousticBass = 32;
constexpr int kDrumChannel = 9;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kTambourine = 54;

// MIDI note numbers in G major
constexpr int D4 = 62, E4 = 64, G4 = 67, A4 = 69, B4 = 71;
constexpr int REST = -1;

struct Note {
  int pitch;
  int length;
};

// The tune, 16 bars, starting on the downbeat.
const std::vector<Note> kTune = {
    // Old MacDonald had a farm, E-I-E-I-O
    {G4, Q}, {G4, Q}, {G4, Q}, {D4, Q}, {E4, Q}, {E4, Q}, {D4, H},
    {B4, Q}, {B4, Q}, {A4, Q}, {A4, Q}, {G4, DH}, {D4, Q},
    // and on his farm he had a cow, E-I-E-I-O
    {G4, Q}, {G4, Q}, {G4, Q}, {D4, Q}, {E4, Q}, {E4, Q}, {D4, H},
    {B4, Q}, {B4, Q}, {A4, Q}, {A4, Q}, {G4, H}, {REST, Q}, {D4, E}, {D4, E},
    // with a moo moo here and a moo moo there
    {G4, Q}, {G4, Q}, {G4, Q}, {D4, E}, {D4, E}, {G4, Q}, {G4, Q}, {G4, H},
    // here a moo, there a moo, everywhere a moo moo
    {G4, E}, {G4, E}, {G4, Q}, {G4, E}, {G4, E}, {G4, Q}, {G4, E}, {G4, E}, {G4, E}, {G4, E}, {G4, Q}, {G4, Q},
    // Old MacDonald had a farm, E-I-E-I-O
    {G4, Q}, {G4, Q}, {G4, Q}, {D4, Q}, {E4, Q}, {E4, Q}, {D4, H},
    {B4, Q}, {B4, Q}, {A4, Q}, {A4, Q}, {G4, W},
};

// One chord a half bar, root first, for the 16 bars of the tune.
enum Chord { kG, kC, kD };
const std::vector<Chord> kChords = {
    kG, kG, kC, kG, kD, kD, kG, kG,  // bars 1-4
    kG, kG, kC, kG, kD, kD, kG, kG,  // bars 5-8
    kG, kG, kG, kG, kG, kG, kD, kG,  // bars 9-12
    kG, kG, kC, kG, kD, kD, kG, kG,  // bars 13-16
};

int Root(Chord c) { return c == kG ? 43 : c == kC ? 48 : 50; }  // G2, C3, D3
std::vector<int> Voicing(Chord c) {
  switch (c) {
    case kG: return {59, 62, 67};  // B3 D4 G4
    case kC: return {60, 64, 67};  // C4 E4 G4
    case kD: return {57, 62, 66};  // A3 D4 F#4
  }
  return {};
}

constexpr int kIntroBars = 2;
constexpr int kTuneBars = 16;
constexpr int kVerses = 2;
constexpr int kSongBars = kIntroBars + kVerses * kTuneBars;

class Track {
 public:
  void Note(int tick, int channel, int pitch, int length, int velocity) {
    events_.push_back({tick, 1, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(pitch),
                                 static_cast<uint8_t>(velocity)}});
    events_.push_back({tick + length, 0, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(pitch), 0}});
  }
  void Short(int tick, std::vector<uint8_t> message) { events_.push_back({tick, 0, std::move(message)}); }
  void Meta(int tick, uint8_t type, std::vector<uint8_t> data) {
    std::vector<uint8_t> m{0xFF, type};
    AppendVarLen(m, static_cast<uint32_t>(data.size()));
    m.insert(m.end(), data.begin(), data.end());
    events_.push_back({tick, -1, std::move(m)});
  }
  void Name(const std::string& name) { Meta(0, 0x03, std::vector<uint8_t>(name.begin(), name.end())); }

  // The chunk: events in time order (meta first, note-offs before note-ons at
  // the same tick), ending with end-of-track at `end`.
  Bytes Chunk(int end) const {
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Event& a, const Event& b) { return std::tie(a.tick, a.order) < std::tie(b.tick, b.order); });
    Bytes body;
    int now = 0;
    for (const Event& e : sorted) {
      AppendVarLen(body, static_cast<uint32_t>(e.tick - now));
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
      now = e.tick;
    }
    AppendVarLen(body, static_cast<uint32_t>(end - now));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    Bytes chunk{'M', 'T', 'r', 'k'};
    PutBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
  }

  static void AppendVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
      groups[n++] = value & 0x7F;
      value >>= 7;
    } while (value);
    while (n > 1) out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
  }
  static void PutBigEndian(Bytes& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }

 private:
  struct Event {
    int tick;
    int order;  // meta, then note-off, then note-on
    std::vector<uint8_t> bytes;
  };
  std::vector<Event> events_;
};

void Program(Track& t, int tick, int channel, int program) {
  t.Short(tick, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
}
void Volume(Track& t, int channel, int volume) {
  t.Short(0, {static_cast<uint8_t>(0xB0 | channel), 7, static_cast<uint8_t>(volume)});
}

Track Conductor() {
  Track t;
  t.Name("Gumleaf 5");
  t.Meta(0, 0x58, {4, 2, 24, 8});  // 4/4
  t.Meta(0, 0x51, {kTempo >> 16, (kTempo >> 8) & 0xFF, kTempo & 0xFF});
  return t;
}

Track Melody() {
  Track t;
  t.Name("Melody");
  constexpr int ch = 0;
  Volume(t, ch, 100);
  for (int verse = 0; verse < kVerses; ++verse) {
    const int start = (kIntroBars + verse * kTuneBars) * kBar;
    // flute first, then xylophone an octave up for the second time round
    Program(t, start, ch, verse == 0 ? kFlute : kXylophone);
    int tick = start;
    for (const auto& n : kTune) {
      if (n.pitch != REST) {
        const int pitch = n.pitch + (verse == 1 ? 12 : 0);
        const int length = verse == 0 ? n.length * 9 / 10 : std::min(n.length, Q);
        t.Note(tick, ch, pitch, length, verse == 0 ? 92 : 112);
      }
      tick += n.length;
    }
  }
  return t;
}

Track Chords() {
  Track t;
  t.Name("Chords");
  constexpr int ch = 1;
  Volume(t, ch, 70);
  Program(t, 0, ch, kPiano);
  // the intro vamps on G and D
  const Chord intro[] = {kG, kG, kD, kD};
  // "oom-pah": the bass takes the beat, the chord the off-beat after it
  auto play = [&](int halfBarStart, Chord c) {
    for (int p : Voicing(c)) t.Note(halfBarStart + Q, ch, p, Q * 3 / 4, 62);
  };
  for (int i = 0; i < 2 * kIntroBars; ++i) play(i * H, intro[i]);
  for (int verse = 0; verse < kVerses; ++verse)
    for (size_t i = 0; i < kChords.size(); ++i)
      play((kIntroBars + verse * kTuneBars) * kBar + static_cast<int>(i) * H, kChords[i]);
  return t;
}

Track Bass() {
  Track t;
  t.Name("Bass");
  constexpr int ch = 2;
  Volume(t, ch, 100);
  Program(t, 0, ch, kAcousticBass);
  auto play = [&](int halfBarStart, Chord c, bool fifth) {
    t.Note(halfBarStart, ch, Root(c) + (fifth ? 7 : 0) - (fifth && c != kG ? 12 : 0), Q * 9 / 10, 96);
  };
  const Chord intro[] = {kG, kG, kD, kD};
  for (int i = 0; i < 2 * kIntroBars; ++i) play(i * H, intro[i], i % 2 == 1);
  for (int verse = 0; verse < kVerses; ++verse)
    for (size_t i = 0; i < kChords.size(); ++i)
      play((kIntroBars + verse * kTuneBars) * kBar + static_cast<int>(i) * H, kChords[i], i % 2 == 1);
  return t;
}

Track Drums() {
  Track t;
  t.Name("Drums");
  Volume(t, kDrumChannel, 80);
  for (int bar = 0; bar < kSongBars; ++bar) {
    const int start = bar * kBar;
    for (int beat = 0; beat < 4; ++beat) {
      const int tick = start + beat * Q;
      t.Note(tick, kDrumChannel, beat % 2 == 0 ? kKick : kSnare, E, beat % 2 == 0 ? 70 : 52);
      t.Note(tick, kDrumChannel, kClosedHat, E / 2, 40);
      t.Note(tick + E, kDrumChannel, kClosedHat, E / 2, 30);
    }
    if (bar % 4 == 3) t.Note(start + 3 * Q + E, kDrumChannel, kTambourine, E, 45);
  }
  return t;
}

}  // namespace

Bytes ComposeSong() {
  const std::vector<Track> tracks = {Conductor(), Melody(), Chords(), Bass(), Drums()};
  // every track ends on the same tick, so the song loops on the bar line
  const int end = kSongBars * kBar;
  Bytes out{'M', 'T', 'h', 'd'};
  Track::PutBigEndian(out, 6, 4);
  Track::PutBigEndian(out, 1, 2);  // format 1
  Track::PutBigEndian(out, static_cast<uint32_t>(tracks.size()), 2);
  Track::PutBigEndian(out, kTicksPerQuarter, 2);
  for (const Track& t : tracks) {
    const Bytes chunk = t.Chunk(end);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

}  // namespace makedata
