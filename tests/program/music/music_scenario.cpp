// SPDX-License-Identifier: GPL-3.0-or-later
// The album's music as the program drives it, heard through the real audio
// output: started with the application active, stopped on deactivation, and
// started again on activation. Run in the program directory that holds the
// song; prints "step frames" for each step (frames gone out by then).
// With the argument "restarts": the song plays on through its restarts for
// 1.5 s, and how often the audio thread called into midiOut is printed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "music/midi_manager.h"
#include "platform/media/testing.h"

namespace {
void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds{ms}); }
void Mark(const char* name) {
  std::printf("%s %lld\n", name, static_cast<long long>(platform::media::testing::RenderedFrames()));
  std::fflush(stdout);
}
}  // namespace

int PlayThroughRestarts() {
  MidiManager.ActivateApp(1, nullptr);
  Mark("start");
  MidiManager.StartMIDI(MusicFiles, nullptr);
  MidiManager.InitializedMIDI();
  Wait(1500);
  Mark("end");
  std::printf("midi_calls_on_audio_thread %lld\n",
              static_cast<long long>(platform::media::testing::MidiCallsOnAudioThread()));
  MidiManager.StopMIDI();
  Wait(100);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "restarts") == 0) return PlayThroughRestarts();
  Mark("begin");
  MidiManager.ActivateApp(1, nullptr);  // the window's first activation: not yet initialised
  Wait(300);
  Mark("start");
  MidiManager.StartMIDI(MusicFiles, nullptr);
  MidiManager.InitializedMIDI();
  Mark("started");
  Wait(1500);
  Mark("deactivate");
  MidiManager.ActivateApp(0, nullptr);
  Mark("deactivated");
  Wait(600);
  Mark("activate");
  MidiManager.ActivateApp(1, nullptr);
  Mark("activated");
  Wait(1400);
  MidiManager.StopMIDI();
  Mark("end");
  Wait(100);
  return 0;
}
