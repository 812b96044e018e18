// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "platform/media/testing.h"
#include "platform/win32.h"

namespace hooks = platform::media::testing;

namespace {

// Runs the midiOut calls against two recording ports instead of real ones, so that what is sent
// can be read back per device and compared word for word. A test opens a handle, sends messages
// and compares Packed() with the words it expects. The recording outlives the handle, so messages
// sent while closing can be checked too. Tests that care only about a reset or a close clear the
// recordings just before it.
class MidiOutTest : public ::testing::Test {
 protected:
  void SetUp() override { hooks::UseRecordingMidiDevices({"Port A", "Port B"}); }
  void TearDown() override { hooks::UseRecordingMidiDevices({}); }

  static std::vector<DWORD> Packed(size_t device) {
    std::vector<DWORD> out;
    // The layout midiOutShortMsg takes, status in the low byte: 0x91, 0x3C, 0x40 becomes
    // 0x00403C91.
    for (const auto& m : hooks::RecordedMessages(device)) out.push_back(m.status | (m.data1 << 8) | (m.data2 << 16));
    return out;
  }
};

TEST_F(MidiOutTest, DevicesAndTheirCapabilities) {
  EXPECT_EQ(midiOutGetNumDevs(), 2u);
  MIDIOUTCAPSA caps{};
  ASSERT_EQ(midiOutGetDevCapsA(1, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_STREQ(caps.szPname, "Port B");
  EXPECT_EQ(caps.wChannelMask, 0xFFFF);
  EXPECT_EQ(midiOutGetDevCapsA(MIDI_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_EQ(caps.wTechnology, MOD_MAPPER);
  EXPECT_EQ(midiOutGetDevCapsA(2, &caps, sizeof caps), MMSYSERR_BADDEVICEID);

  HMIDIOUT handle = nullptr;
  EXPECT_EQ(midiOutOpen(&handle, 2, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  // A failed open leaves the caller's handle as it was.
  EXPECT_EQ(handle, nullptr);
  ASSERT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(hooks::OpenCount(0), 1) << "the mapper opens device 0";
  midiOutClose(handle);
}

TEST_F(MidiOutTest, ShortMessagesAreUnpacked) {
  HMIDIOUT handle = nullptr;
  ASSERT_EQ(midiOutOpen(&handle, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  midiOutShortMsg(handle, 0x00403C91);  // note on, channel 1
  midiOutShortMsg(handle, 0x0000403E);  // running status: 0x3E, 0x40
  midiOutShortMsg(handle, 0x00FF05C2);  // program change: the second byte is dropped
  // The low byte 0x40 is below 0x80, so it is data and the status 0xC2 still holds. A program
  // change has one data byte, so 0x20 is dropped and 0x000040C2 arrives.
  midiOutShortMsg(handle, 0x00002040);  // running status of a program change
  EXPECT_EQ(Packed(1), (std::vector<DWORD>{0x00403C91, 0x00403E91, 0x000005C2, 0x000040C2}));
  EXPECT_TRUE(Packed(0).empty());
  EXPECT_EQ(midiOutClose(handle), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutShortMsg(handle, 0x00403C90), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(midiOutClose(handle), MMSYSERR_INVALHANDLE);
}

TEST_F(MidiOutTest, ResetTurnsOffTheSoundingNotesThenSustainAndAllNotes) {
  HMIDIOUT handle = nullptr;
  ASSERT_EQ(midiOutOpen(&handle, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  midiOutShortMsg(handle, 0x00403C90);
  midiOutShortMsg(handle, 0x00404090);
  midiOutShortMsg(handle, 0x00004090);  // velocity 0: already off
  midiOutShortMsg(handle, 0x00402A99);
  hooks::ClearRecordings();
  ASSERT_EQ(midiOutReset(handle), MMSYSERR_NOERROR);
  // Note-offs carry velocity 0 on the note's own channel: 0x99 with note 0x2A ends as 0x00002A89.
  // Note 0x40 is missing because its velocity 0 had already ended it.
  std::vector<DWORD> expected{0x00003C80, 0x00002A89};
  for (DWORD channel = 0; channel < 16; ++channel) {
    // Controller 0x40 (sustain) goes to 0 before controller 0x7B (all notes off), channel by
    // channel.
    expected.push_back(0x000040B0 | channel);
    expected.push_back(0x00007BB0 | channel);
  }
  EXPECT_EQ(Packed(0), expected);

  // Nothing sounds now, so a second reset has no note-offs; closing sends none either.
  hooks::ClearRecordings();
  midiOutReset(handle);
  // Two controllers on 16 channels.
  EXPECT_EQ(Packed(0).size(), 32u);
  hooks::ClearRecordings();
  midiOutClose(handle);
  EXPECT_TRUE(Packed(0).empty());
}

TEST_F(MidiOutTest, ClosingTurnsOffWhatIsStillSounding) {
  HMIDIOUT handle = nullptr;
  ASSERT_EQ(midiOutOpen(&handle, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  midiOutShortMsg(handle, 0x00403C93);
  hooks::ClearRecordings();
  midiOutClose(handle);
  EXPECT_EQ(Packed(0), (std::vector<DWORD>{0x00003C83}));
}

}  // namespace
