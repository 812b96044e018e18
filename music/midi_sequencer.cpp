// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/midi_sequencer.h"

#include <cstring>

#include "music/midi_event.h"
#include "settings/log.h"

MIDI_SEQUENCER MidiSequencer;

namespace {

// The countdown lands a hair above 0 on an event that falls exactly on a
// period boundary (0.96 has no exact binary form), which would send it one
// period late; a millionth of a tick is far below anything audible.
constexpr double kDueTolerance = 1e-6;


}  // namespace

void MIDI_SEQUENCER::ChooseOutputDevice() {
  UINT count = midiOutGetNumDevs();
  deviceId = -1;
  for (UINT i = 0; i < count; ++i) {
    MIDIOUTCAPSA caps{};
    if (midiOutGetDevCapsA(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
    if (!std::strstr(caps.szPname, "401")) {
      deviceId = static_cast<int32_t>(i);
      return;
    }
  }
}

HMIDIOUT MIDI_SEQUENCER::OpenOutputDevice(int32_t device) {
  HMIDIOUT handle = nullptr;
  if (midiOutOpen(&handle, static_cast<UINT>(device), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return nullptr;
  midiOutReset(handle);
  for (DWORD channel = 0; channel < 16; ++channel) {
    midiOutShortMsg(handle, 0xC0 + channel);
    Sleep(10);
  }
  return handle;
}

void MIDI_SEQUENCER::OpenOutput() {
  {
    std::lock_guard lock{m_lock};
    if (outputHandle) return;
  }
  // The device's 160 ms of program changes run without the lock, so a song
  // that plays on meanwhile is not held up.
  ChooseOutputDevice();
  HMIDIOUT handle = OpenOutputDevice(deviceId);
  std::lock_guard lock{m_lock};
  outputHandle = handle;
  if (!handle) deviceId = -2;
}

void MIDI_SEQUENCER::PlaySong(const char* path) {
  std::lock_guard lock{m_lock};
  PlaySongLocked(path);
}

void MIDI_SEQUENCER::PlaySongLocked(const char* path) {
  MIDI_FILE fresh{};
  fresh.outputHandle = outputHandle;
  std::string name = path ? std::string{path} : songPath;
  if (const char* problem = LoadMidiFile(name.c_str(), &fresh)) {
    WriteLog("LoadMidiFile reports: %s\n", problem);
    return;
  }
  if (path) songPath = name;
  StopTimer();
  FreeMidiFile(this);
  static_cast<MIDI_FILE&>(*this) = fresh;
  RewindTracks();
  TIMECAPS caps{};
  timeGetDevCaps(&caps, sizeof caps);
  timerPeriod = caps.wPeriodMin;
  timeBeginPeriod(timerPeriod);
  timerRunning = 1;
  timerId = timeSetEvent(timerPeriod, 0, &MIDI_SEQUENCER::TimerProc, reinterpret_cast<DWORD_PTR>(this),
                         TIME_PERIODIC);
}

void MIDI_SEQUENCER::RewindTracks() {
  tempo = 500000;
  for (int i = 0; i < trackCount; ++i) {
    MIDI_TRACK& track = tracks[i];
    track.cursor = track.data;
    track.deltaPending = 0;
    track.ended = 0;
    track.remainingTicks = 0;
  }
}

void MIDI_SEQUENCER::StopTimer() {
  if (!timerRunning) return;
  timeKillEvent(timerId);
  timeEndPeriod(timerPeriod);
  midiOutReset(outputHandle);
  Sleep(10);
  timerRunning = 0;
}

void MIDI_SEQUENCER::StopSong() {
  std::lock_guard lock{m_lock};
  StopTimer();
  if (outputHandle) {
    midiOutClose(outputHandle);
    outputHandle = nullptr;
  }
  FreeMidiFile(this);
}

void CALLBACK MIDI_SEQUENCER::TimerProc(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* sequencer = reinterpret_cast<MIDI_SEQUENCER*>(user);
  std::lock_guard lock{sequencer->m_lock};
  // A callback that waited for the lock while its song was stopped or replaced
  // finds another timer, or none, and leaves.
  if (!sequencer->timerRunning || id != sequencer->timerId) return;
  sequencer->AdvanceTracks(id);
}

double MIDI_SEQUENCER::TicksPerPeriod() const { return 1000.0 * timerPeriod * division / tempo; }

void MIDI_SEQUENCER::AdvanceTracks(UINT id) {
  int active = 0;
  for (int i = 0; i < trackCount; ++i) {
    MIDI_TRACK& track = tracks[i];
    if (track.ended) continue;
    ++active;
    if (track.deltaPending) {
      track.remainingTicks -= TicksPerPeriod();
    } else {
      // Read in the same callback as the events it leads to, so a song's
      // delta-0 events sound at the first callback.
      track.remainingTicks = ReadDeltaTime(&track);
      track.deltaPending = 1;
    }
    while (track.remainingTicks <= kDueTolerance) {
      PlayEvent(track);
      if (track.ended) {
        --active;
        break;
      }
      track.remainingTicks += ReadDeltaTime(&track);
    }
  }
  if (active == 0) {
    timeKillEvent(id);
    PlaySongLocked(nullptr);
  }
}

void MIDI_SEQUENCER::PlayEvent(MIDI_TRACK& track) {
  MIDI_EVENT event = ReadMidiEvent(&track);
  switch (event.kind) {
    case MidiEventKind::Channel: midiOutShortMsg(outputHandle, event.message); break;
    case MidiEventKind::Tempo: tempo = event.tempo; break;
    case MidiEventKind::EndOfTrack: track.ended = 1; break;
    case MidiEventKind::Other: break;
  }
}
