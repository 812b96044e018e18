// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/midi_sequencer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "midi_fixtures.h"
#include "music/midi_event.h"
#include "platform/media/testing.h"

namespace testing_hooks = platform::media::testing;

namespace {

struct Heard {
  int tick;  // 1-based number of the callback that sent it
  BYTE status, data1, data2;
};

Bytes Tempo(uint32_t microseconds) { return Bytes{0xFF, 0x51, 0x03} + BigEndian(microseconds, 3); }

class SequencerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::UseRecordingMidiDevices({"Test Synth"});
    testing_hooks::SetTimersManual(true);
  }
  void TearDown() override {
    m_sequencer.StopSong();
    testing_hooks::SetTimersManual(false);
    testing_hooks::UseRecordingMidiDevices({});
  }

  // Opens the device and starts the song, then forgets what the opening sent.
  void Play(const Bytes& song) {
    m_sequencer.OpenOutput();
    m_path = m_dir.Write("song.mid", song);
    m_sequencer.PlaySong(m_path.c_str());
    ASSERT_TRUE(m_sequencer.timerRunning);
    testing_hooks::ClearRecordings();
  }

  // Drives the timer by hand and notes at which callback each message came.
  std::vector<Heard> Run(int ticks) {
    std::vector<Heard> heard;
    size_t seen = testing_hooks::RecordedMessages(0).size();
    for (int tick = 1; tick <= ticks; ++tick) {
      testing_hooks::RunTimerTick();
      if (testing_hooks::RecordedCount(0) == seen) continue;
      auto messages = testing_hooks::RecordedMessages(0);
      for (; seen < messages.size(); ++seen)
        heard.push_back({m_ticks + tick, messages[seen].status, messages[seen].data1, messages[seen].data2});
    }
    m_ticks += ticks;
    return heard;
  }

  static std::vector<int> TicksOf(const std::vector<Heard>& heard, BYTE status) {
    std::vector<int> ticks;
    for (const Heard& h : heard)
      if (h.status == status) ticks.push_back(h.tick);
    return ticks;
  }

  ScratchDirectory m_dir;
  std::string m_path;
  MIDI_SEQUENCER m_sequencer;
  int m_ticks{0};
};

TEST_F(SequencerTest, OpeningResetsAndSetsEveryChannelToProgramZero) {
  m_sequencer.OpenOutput();
  auto messages = testing_hooks::RecordedMessages(0);
  ASSERT_EQ(messages.size(), 32u + 16u);  // the reset's two controllers per channel, then the programs
  for (int channel = 0; channel < 16; ++channel) {
    const auto& program = messages[32 + channel];
    EXPECT_EQ(program.status, 0xC0 + channel);
    EXPECT_EQ(program.data1, 0);
  }
  EXPECT_EQ(m_sequencer.deviceId, 0);
}

TEST_F(SequencerTest, QuarterNoteLasts500CallbacksAndDeltaZeroSoundsAtTheFirst) {
  // Division 480 at the default tempo and a 1 ms period: 0.96 ticks a callback.
  Play(Smf(0, 480, {Bytes{0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x83, 0x60, 0x90, 0x3E, 0x40,
                          0x83, 0x60, 0xFF, 0x2F, 0x00}}));
  EXPECT_EQ(m_sequencer.timerPeriod, 1u);
  auto heard = Run(1100);
  EXPECT_EQ(TicksOf(heard, 0x90), (std::vector<int>{1, 1001}));
  EXPECT_EQ(TicksOf(heard, 0x80), (std::vector<int>{501}));
}

TEST_F(SequencerTest, TenMinutesWithoutDrift) {
  // Deltas of 1000 ticks at 0.96 a callback: each note is due at the first
  // callback at or after 1000 / 0.96 ms per note, the first callback being
  // the song's time 0.
  const int notes = 575;
  Bytes events;
  for (int i = 0; i < notes; ++i) events = events + Bytes{0x87, 0x68, 0x90, 0x3C, 0x40};
  Play(Smf(0, 480, {events + Bytes{0x87, 0x68, 0xFF, 0x2F, 0x00}}));
  auto heard = Run(600000);
  std::vector<int> onsets = TicksOf(heard, 0x90);
  ASSERT_EQ(onsets.size(), static_cast<size_t>(notes));
  for (int i = 0; i < notes; ++i) {
    long ticks = 1000L * (i + 1);
    EXPECT_EQ(onsets[i], 1 + (ticks * 25 + 23) / 24) << "note " << i;
  }
}

TEST_F(SequencerTest, TempoInTrackZeroChangesTheLaterTracks) {
  // Track 0 halves the quarter at its first event; track 1's note at 480 ticks
  // comes after 250 callbacks instead of 500.
  Play(Smf(1, 480, {Bytes{0x00} + Tempo(250000) + Bytes{0x87, 0x40, 0xFF, 0x2F, 0x00},
                    Bytes{0x83, 0x60, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x00} + kEndOfTrack}));
  auto heard = Run(600);
  EXPECT_EQ(TicksOf(heard, 0x90), (std::vector<int>{251}));
  EXPECT_EQ(TicksOf(heard, 0x80), (std::vector<int>{501}));
}

TEST_F(SequencerTest, TempoEventsOfOtherLengths) {
  // A four-byte tempo gives its first three bytes and the rest is skipped; a
  // two-byte one and a tempo of 0 change nothing.
  Play(Smf(0, 480, {Bytes{0x00, 0xFF, 0x51, 0x04, 0x03, 0xD0, 0x90, 0x91,  // 250000
                          0x00, 0xFF, 0x51, 0x02, 0x00, 0x01,              // too short
                          0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00,        // zero
                          0x83, 0x60, 0x90, 0x3C, 0x40} +
                    kEndOfTrack}));
  auto heard = Run(300);
  EXPECT_EQ(TicksOf(heard, 0x90), (std::vector<int>{251}));
  EXPECT_EQ(m_sequencer.tempo, 250000);
}

TEST_F(SequencerTest, RestartsAtTheEndWithTheDefaultTempo) {
  // One pass: a note, a tempo change half-way, the note's end, end of track.
  Play(Smf(0, 96, {Bytes{0x00, 0x90, 0x3C, 0x40, 0x60} + Tempo(250000) + Bytes{0x60, 0x80, 0x3C, 0x00} +
                   kEndOfTrack}));
  auto heard = Run(2000);
  std::vector<int> onsets = TicksOf(heard, 0x90);
  std::vector<int> releases = TicksOf(heard, 0x80);
  ASSERT_GE(onsets.size(), 3u);
  ASSERT_GE(releases.size(), 2u);
  // 96 ticks at 0.192 a callback, then 96 at 0.384; the onset at the first callback of each pass.
  EXPECT_EQ(onsets[0], 1);
  EXPECT_EQ(releases[0] - onsets[0], 500 + 250);
  EXPECT_EQ(onsets[1], releases[0] + 1) << "the next pass sounds at its own first callback";
  EXPECT_EQ(releases[1] - onsets[1], releases[0] - onsets[0]) << "each pass begins at 500000 again";
  // Between the passes the device is reset: sustain and all notes off on every channel.
  int controllers = 0;
  for (const Heard& h : heard)
    if (h.tick >= releases[0] && h.tick < onsets[1] && (h.status & 0xF0) == 0xB0) ++controllers;
  EXPECT_EQ(controllers, 32);
  EXPECT_TRUE(m_sequencer.timerRunning);
}

TEST_F(SequencerTest, StopSongSilencesAndASecondOneDoesNothing) {
  Play(Smf(0, 480, {Bytes{0x00, 0x90, 0x3C, 0x40, 0x00, 0x91, 0x40, 0x40, 0x8F, 0x00, 0x80, 0x3C, 0x00} +
                    kEndOfTrack}));
  Run(10);
  testing_hooks::ClearRecordings();
  m_sequencer.StopSong();
  auto messages = testing_hooks::RecordedMessages(0);
  ASSERT_EQ(messages.size(), 2u + 32u);
  EXPECT_EQ(messages[0].status, 0x80);  // the two sounding notes first
  EXPECT_EQ(messages[1].status, 0x81);
  EXPECT_FALSE(m_sequencer.timerRunning);
  EXPECT_EQ(m_sequencer.outputHandle, nullptr);
  EXPECT_EQ(m_sequencer.tracks, nullptr);

  testing_hooks::ClearRecordings();
  m_sequencer.StopSong();
  EXPECT_TRUE(Run(5).empty()) << "no timer is left";
  EXPECT_TRUE(testing_hooks::RecordedMessages(0).empty());
}

TEST_F(SequencerTest, StopSongBeforeAnythingIsHarmless) {
  MIDI_SEQUENCER fresh;
  fresh.StopSong();
  fresh.StopSong();
  EXPECT_EQ(fresh.outputHandle, nullptr);
}

TEST_F(SequencerTest, AFailedLoadLeavesTheSongPlaying) {
  Play(Smf(0, 96, {Bytes{0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00} + kEndOfTrack}));
  UINT timer = m_sequencer.timerId;
  m_sequencer.PlaySong(m_dir.Write("broken.mid", Bytes{'M', 'T', 'h', 'd'}).c_str());
  EXPECT_EQ(m_sequencer.timerId, timer);
  EXPECT_EQ(m_sequencer.songPath, m_path);
  EXPECT_EQ(TicksOf(Run(3), 0x90), (std::vector<int>{1}));
}

TEST_F(SequencerTest, PlaysThroughADeviceWithout401InItsName) {
  struct Choice {
    std::vector<std::string> names;
    int32_t chosen;
    size_t opened;
  };
  const Choice choices[] = {
      {{"MPU-401", "Wavetable"}, 1, 1},
      {{"MPU-401"}, -1, 0},  // the mapper, which forwards to device 0
      {{"Wavetable", "Other"}, 0, 0},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.names[0]);
    testing_hooks::UseRecordingMidiDevices(c.names);
    MIDI_SEQUENCER sequencer;
    sequencer.OpenOutput();
    EXPECT_EQ(sequencer.deviceId, c.chosen);
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(testing_hooks::OpenCount(i), i == c.opened ? 1 : 0);
    sequencer.StopSong();
  }
}

TEST(SequencerEvents, EndOfTrackWithoutItsLengthEndsAtTheData) {
  // The check accepts this track; the player must not read past it.
  BYTE data[] = {0x00, 0xFF, 0x2F};
  MIDI_TRACK track{};
  track.data = track.cursor = data;
  track.length = sizeof data;
  ASSERT_EQ(CheckTrack(&track, 0), nullptr);
  EXPECT_EQ(ReadDeltaTime(&track), 0);
  EXPECT_EQ(ReadMidiEvent(&track).kind, MidiEventKind::EndOfTrack);
  EXPECT_EQ(track.cursor, data + sizeof data);
}

// The real timer thread: the end-of-song restart runs inside the callback,
// while the main thread replaces and stops the song under it.
TEST(SequencerRealTimer, RestartsInItsCallbackWhileTheMainThreadReplacesTheSong) {
  testing_hooks::UseRecordingMidiDevices({"Test Synth"});
  ScratchDirectory dir;
  std::string shortSong = dir.Write("short.mid", Smf(0, 96, {Bytes{0x00, 0x90, 0x3C, 0x40, 0x04, 0x80, 0x3C, 0x00} +
                                                               kEndOfTrack}));
  MIDI_SEQUENCER sequencer;
  sequencer.OpenOutput();
  sequencer.PlaySong(shortSong.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds{300});
  size_t loops = 0;
  for (const auto& message : testing_hooks::RecordedMessages(0)) loops += message.status == 0x90;
  EXPECT_GE(loops, 5u) << "each pass takes about 42 ms, 10 of them in the restart's device reset";
  for (int i = 0; i < 20; ++i) {
    sequencer.PlaySong(shortSong.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds{i % 5});
    if (i % 4 == 3) sequencer.StopSong();
    if (i % 4 == 3) sequencer.OpenOutput();
  }
  sequencer.StopSong();
  size_t after = testing_hooks::RecordedMessages(0).size();
  std::this_thread::sleep_for(std::chrono::milliseconds{50});
  EXPECT_EQ(testing_hooks::RecordedMessages(0).size(), after) << "nothing plays after StopSong";
  testing_hooks::UseRecordingMidiDevices({});
}

}  // namespace
