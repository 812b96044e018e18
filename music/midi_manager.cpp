// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/midi_manager.h"

#include "music/midi_sequencer.h"
#include "settings/log.h"

// Ties the program's activation messages to the sequencer. Activation rebuilds the song's path,
// opens the output and plays; deactivation stops the song, but nothing starts until
// InitializedMIDI has been called.
MIDI_MANAGER MidiManager;

namespace {

// The current directory, however long it is.
std::string CurrentDirectory() {
  DWORD size = GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return {};
  std::string directory(size, '\0');
  DWORD length = GetCurrentDirectoryA(size, directory.data());
  // On success the length excludes the terminating null and so is below size; a directory that has
  // outgrown the buffer meanwhile gives an empty string.
  directory.resize(length < size ? length : 0);
  return directory;
}

}  // namespace

void MIDI_MANAGER::StartMIDI(const FileTable<1>& names, HWND) {
  MIDI_SONG& song = songs[0];
  song.fileName = names[0];
  song.fullPath = CurrentDirectory() + "\\" + song.fileName;
  MidiSequencer.OpenOutput();
  PlayMIDI();
}

void MIDI_MANAGER::InitializedMIDI() { initialised = 1; }

void MIDI_MANAGER::PlayMIDI() {
  WriteLog("PlayMIDI BattleMode %i", songIndex);
  if (active) MidiSequencer.PlaySong(songs[songIndex].fullPath.c_str());
}

void MIDI_MANAGER::StopMIDI() { MidiSequencer.StopSong(); }

void MIDI_MANAGER::ActivateApp(WPARAM state, HWND window) {
  WriteLog("WM_ACTIVATEAPP %i", active);
  // Must be set before StartMIDI runs, because PlayMIDI does nothing while active is 0.
  active = static_cast<int32_t>(state);
  if (state == 0) {
    StopMIDI();
    return;
  }
  WriteLog("MIDI_MANAGER::ActivateApp %i", static_cast<int>(state));
  if (initialised == 1) StartMIDI(MusicFiles, window);
}
