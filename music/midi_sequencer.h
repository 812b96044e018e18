// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer: plays one loaded song through a MIDI output device under a
// periodic multimedia timer, and starts it over when every track has ended.
#pragma once

#include <mutex>
#include <string>

#include "music/midi_file.h"

struct MIDI_SEQUENCER : MIDI_FILE {
  DWORD timerPeriod{0};   // ms between callbacks: the timer device's minimum
  DWORD timerRunning{0};  // a periodic timer of this record exists
  UINT timerId{0};
  int32_t deviceId{0};    // -1 the MIDI mapper, -2 after a failed opening
  // The song last loaded successfully. Kept as our own copy: the caller's text
  // may be rebuilt while the timer thread restarts the song from it.
  std::string songPath;

  MIDI_SEQUENCER() : MIDI_FILE{} {}

  void OpenOutput();
  // Loads the file (null: the song path again) and, if it loads, plays it from
  // the beginning in place of whatever was playing.
  void PlaySong(const char* path);
  void StopSong();
  static void CALLBACK TimerProc(UINT id, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

 private:
  void ChooseOutputDevice();
  static HMIDIOUT OpenOutputDevice(int32_t device);
  void PlaySongLocked(const char* path);
  void RewindTracks();
  void StopTimer();
  void AdvanceTracks(UINT id);
  void PlayEvent(MIDI_TRACK& track);
  double TicksPerPeriod() const;

  // Keeps the timer callback off a song that the main thread is replacing or
  // releasing. The callback's own restart runs with it already held.
  std::mutex m_lock;
};

extern MIDI_SEQUENCER MidiSequencer;
