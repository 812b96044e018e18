// SPDX-License-Identifier: GPL-3.0-or-later
// The music's face towards the program: plays the song while the application
// is active, stops it when it is not, and starts it from its beginning on the
// next activation.
#pragma once

#include <string>

#include "platform/win32.h"
#include "settings/file_catalogue.h"

struct MIDI_SONG {
  std::string fullPath;          // the current directory, a backslash, the file name
  const char* fileName{nullptr};  // the caller's text, which lives as long as the manager
  virtual ~MIDI_SONG() = default;
};

struct MIDI_MANAGER {
  int32_t songIndex{0};
  MIDI_SONG songs[1];
  int32_t active{0};
  int32_t initialised{0};

  void StartMIDI(const FileTable<1>& names, HWND window);
  void InitializedMIDI();
  void PlayMIDI();
  void StopMIDI();
  void ActivateApp(WPARAM state, HWND window);
};

extern MIDI_MANAGER MidiManager;
