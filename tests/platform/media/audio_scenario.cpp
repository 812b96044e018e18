// SPDX-License-Identifier: GPL-3.0-or-later
// Plays one scenario through the real audio output and prints, for each step,
// how many frames had gone out by then: "name frames".
//   audio_scenario note       a piano note, then midiOutReset
//   audio_scenario nofont     a note on a synthesiser without a SoundFont
//   audio_scenario effects    one effect cut off by the next
//   audio_scenario cut        a steady sound cut off by another, which is stopped in turn
//   audio_scenario memory     sounds from memory: a loop that SND_NOSTOP leaves playing, cut
//                             off by short sounds in quick turn, the last played to its end
//   audio_scenario wake       an effect, then a note, each after the output has paused
//   audio_scenario early      a note sent right after opening, before the synthesiser is up
//   audio_scenario earlyreset the same note, reset and closed at once
//   audio_scenario close      an effect, then a note, each after the output has closed
//   audio_scenario race       effects, notes, resets and closes from several threads
//                             while the output closes and opens again and again
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/testing.h"
#include "platform/resources/resources.h"
#include "platform/win32.h"

namespace hooks = platform::media::testing;

namespace {

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds{ms}); }
void Mark(const char* name) { std::printf("%s %lld\n", name, static_cast<long long>(hooks::RenderedFrames())); }

int64_t ElapsedUs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since).count();
}

// Waits up to two seconds for the output to pause; prints how long it took.
bool AwaitPause(const char* name) {
  auto start = std::chrono::steady_clock::now();
  while (!hooks::AudioOutputPaused()) {
    if (ElapsedUs(start) > 2000000) return false;
    Wait(1);
  }
  std::printf("%s %lld\n", name, static_cast<long long>(ElapsedUs(start) / 1000));
  return true;
}

// Waits up to three seconds for the output to close; prints how long it took.
bool AwaitClose(const char* name) {
  auto start = std::chrono::steady_clock::now();
  while (!hooks::AudioOutputClosed()) {
    if (ElapsedUs(start) > 3000000) return false;
    Wait(1);
  }
  std::printf("%s %lld\n", name, static_cast<long long>(ElapsedUs(start) / 1000));
  return true;
}

// The driver's audio threads, as the system lists them.
int AudioThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator{"/proc/self/task"}) {
    std::string name;
    std::getline(std::ifstream{task.path() / "comm"}, name);
    count += name.starts_with("SDLAudio");
  }
  return count;
}

// Prints how long after the call the output rendered its next block.
void MarkLatency(const char* name, int64_t framesBefore, std::chrono::steady_clock::time_point since) {
  while (hooks::MixedFrames() == framesBefore && ElapsedUs(since) < 1000000) std::this_thread::yield();
  std::printf("%s %lld\n", name, static_cast<long long>(ElapsedUs(since)));
}

// A RIFF WAVE file like the program's effects: PCM, mono, 22050 Hz, 8 bits.
// A square tone, so that its very first sample is loud.
std::vector<unsigned char> Tone(double hz, double seconds, bool square = false) {
  const uint32_t rate = 22050, count = static_cast<uint32_t>(rate * seconds);
  auto le = [](std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  std::vector<unsigned char> wave{'R', 'I', 'F', 'F'};
  le(wave, 36 + count, 4);
  for (char c : std::string{"WAVEfmt "}) wave.push_back(c);
  le(wave, 16, 4), le(wave, 1, 2), le(wave, 1, 2), le(wave, rate, 4), le(wave, rate, 4), le(wave, 1, 2), le(wave, 8, 2);
  for (char c : std::string{"data"}) wave.push_back(c);
  le(wave, count, 4);
  for (uint32_t i = 0; i < count; ++i) {
    double phase = std::fmod(hz * i / rate, 1.0);
    double value = square ? (phase < 0.5 ? 1.0 : -1.0) : std::sin(2 * M_PI * phase);
    wave.push_back(static_cast<unsigned char>(128 + 100 * value));
  }
  return wave;
}

int Note(bool withFont) {
  if (!withFont) hooks::SoundFontCandidates() = {"/nonexistent/none.sf2"};
  HMIDIOUT out = nullptr;
  if (midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return 1;
  midiOutShortMsg(out, 0xC0);
  Wait(300);
  Mark("on");
  midiOutShortMsg(out, 0x00643C90);  // middle C, velocity 100, held
  Wait(500);
  Mark("reset");
  midiOutReset(out);
  Wait(400);
  midiOutClose(out);
  Mark("end");
  return 0;
}

int Effects() {
  static const std::vector<unsigned char> low = Tone(440, 0.5), high = Tone(1000, 0.1);
  static const platform::ResourceEntry table[] = {
      {"WAVE", "LowWAVE", low.data(), low.size()},
      {"WAVE", "HighWAVE", high.data(), high.size()},
  };
  platform::RegisterResources(table, 2);
  if (PlaySoundA("MissingWAVE", nullptr, SND_RESOURCE | SND_ASYNC)) return 2;
  Wait(100);
  Mark("low");
  if (!PlaySoundA("lowwave", nullptr, SND_RESOURCE | SND_ASYNC)) return 3;
  Wait(200);
  Mark("high");
  if (!PlaySoundA("HighWAVE", nullptr, SND_RESOURCE | SND_ASYNC)) return 4;
  Wait(500);
  Mark("end");
  return 0;
}

// A steady level that rises over its first 10 ms: cut anywhere, it would
// leave a step of that level.
std::vector<unsigned char> Level(double seconds) {
  std::vector<unsigned char> wave = Tone(0, seconds);
  const size_t ramp = 22050 / 100;
  for (size_t i = 44; i < wave.size(); ++i)
    wave[i] = static_cast<unsigned char>(128 + std::lround(64.0 * std::min<double>(1.0, double(i - 44) / ramp)));
  return wave;
}

int Cut() {
  static const std::vector<unsigned char> level = Level(0.5);
  static const platform::ResourceEntry table[] = {{"WAVE", "LevelWAVE", level.data(), level.size()}};
  platform::RegisterResources(table, 1);
  Wait(100);
  Mark("first");
  if (!PlaySoundA("LevelWAVE", nullptr, SND_RESOURCE | SND_ASYNC)) return 2;
  Wait(150);
  Mark("cut");
  if (!PlaySoundA("LevelWAVE", nullptr, SND_RESOURCE | SND_ASYNC)) return 3;
  Wait(150);
  Mark("stop");
  PlaySoundA(nullptr, nullptr, 0);
  Wait(200);
  Mark("end");
  return 0;
}

// Memory sounds are decoded afresh for each call and let go of by the
// audio thread in its own time: each must stay whole while it is mixed.
int Memory() {
  const std::vector<unsigned char> level = Level(0.2), beep = Tone(1000, 0.05, true);
  auto play = [](const std::vector<unsigned char>& sound, DWORD flags) {
    return PlaySoundA(reinterpret_cast<LPCSTR>(sound.data()), nullptr, SND_MEMORY | flags);
  };
  Wait(100);
  Mark("loop");
  if (!play(level, SND_ASYNC | SND_LOOP)) return 2;
  Wait(500);
  if (play(beep, SND_ASYNC | SND_NOSTOP)) return 3;  // the loop still plays
  Mark("cuts");
  for (int i = 0; i < 40; ++i, Wait(i % 4)) play(beep, SND_ASYNC);
  if (!play(beep, SND_SYNC)) return 4;
  Mark("done");
  if (!play(beep, SND_ASYNC | SND_NOSTOP)) return 5;  // nothing plays any more
  Wait(200);
  Mark("end");
  return 0;
}

// A 100 ms beep as "BeepWAVE", and the synthesiser opened with both heard once.
int OpenAfterOneBeep(HMIDIOUT& out) {
  static const std::vector<unsigned char> beep = Tone(1000, 0.1, true);
  static const platform::ResourceEntry table[] = {{"WAVE", "BeepWAVE", beep.data(), beep.size()}};
  platform::RegisterResources(table, 1);
  if (midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return 1;
  midiOutShortMsg(out, 0xC0);
  return PlaySoundA("BeepWAVE", nullptr, SND_RESOURCE | SND_SYNC) ? 0 : 2;
}

// A note that must wake the output and be heard from its start.
int NoteToTheSleepingOutput(HMIDIOUT out) {
  Mark("note");
  auto called = std::chrono::steady_clock::now();
  int64_t frames = hooks::MixedFrames();
  midiOutShortMsg(out, 0x007F3C90);
  MarkLatency("note_us", frames, called);
  Wait(300);
  midiOutClose(out);
  Mark("end");
  return 0;
}

// Each sound comes to a paused output: it must be heard from its start.
int Wake() {
  HMIDIOUT out = nullptr;
  if (int failed = OpenAfterOneBeep(out)) return failed;
  if (!AwaitPause("paused_ms")) return 3;
  int64_t frames = hooks::MixedFrames();
  Wait(200);
  std::printf("stalled %lld\n", static_cast<long long>(hooks::MixedFrames() - frames));

  Mark("effect");
  auto called = std::chrono::steady_clock::now();
  frames = hooks::MixedFrames();
  PlaySoundA("BeepWAVE", nullptr, SND_RESOURCE | SND_ASYNC);
  MarkLatency("effect_us", frames, called);
  if (!AwaitPause("paused_again_ms")) return 4;

  return NoteToTheSleepingOutput(out);
}

// Each sound comes to a closed output: it must be heard from its start.
int Close() {
  // Short: the silence SDL's disk driver plays while paused runs a little
  // slower than the clock, so a long pause would blur where the marks fall.
  hooks::SetAudioCloseDelay(100);
  HMIDIOUT out = nullptr;
  if (int failed = OpenAfterOneBeep(out)) return failed;
  std::printf("threads_open %d\n", AudioThreads());
  if (!AwaitClose("closed_ms")) return 3;
  Wait(100);
  std::printf("threads_closed %d\n", AudioThreads());

  Mark("effect");
  auto called = std::chrono::steady_clock::now();
  int64_t frames = hooks::MixedFrames();
  if (!PlaySoundA("BeepWAVE", nullptr, SND_RESOURCE | SND_ASYNC)) return 4;
  MarkLatency("effect_us", frames, called);
  if (!AwaitClose("closed_again_ms")) return 5;

  return NoteToTheSleepingOutput(out);
}

// With a close delay of a millisecond and the disk driver rendering as fast
// as it can, calls come from every thread in bursts; each burst ends in a
// quiet spell in which the output falls idle and closes, and the next burst
// opens it again from all threads at once. Nothing may hang, and a last
// effect must still play to its end.
int Race() {
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  hooks::SetAudioCloseDelay(1);
  static const std::vector<unsigned char> beep = Tone(1000, 0.01, true);
  static const platform::ResourceEntry table[] = {{"WAVE", "BeepWAVE", beep.data(), beep.size()}};
  platform::RegisterResources(table, 1);
  HMIDIOUT out = nullptr;
  if (midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return 1;

  std::atomic<bool> stop{false};
  std::atomic<bool> quiet{false};
  std::atomic<int> closes{0};
  auto pace = [&quiet](int i) {
    Wait(i % 3 == 0 ? 10 + i * 13 % 40 : 0);
    while (quiet) Wait(1);
  };
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (bool was = false; !stop; std::this_thread::yield()) {
      bool closed = hooks::AudioOutputClosed();
      closes += closed && !was;
      was = closed;
    }
  });
  threads.emplace_back([&] {
    for (int i = 0; !stop; ++i, pace(i)) PlaySoundA("BeepWAVE", nullptr, SND_RESOURCE | SND_ASYNC);
  });
  threads.emplace_back([&] {
    for (int i = 0; !stop; ++i, pace(i)) {
      midiOutShortMsg(out, (i % 2 ? 0x00003C80 : 0x00403C90) + (i / 2 % 12 << 8));
      if (i % 9 == 0) midiOutReset(out);
    }
  });
  threads.emplace_back([&] {
    for (int i = 0; !stop; ++i, pace(i)) {
      HMIDIOUT other = nullptr;
      if (midiOutOpen(&other, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) continue;
      midiOutShortMsg(other, 0x00404591);
      midiOutClose(other);
    }
  });
  for (int burst = 0; burst < 5; ++burst) {
    Wait(150 + burst * 70);
    quiet = true;
    Wait(5);
    midiOutReset(out);  // no note left sounding to keep the output awake
    for (int waited = 0; !hooks::AudioOutputClosed() && waited < 5000; ++waited) Wait(1);
    quiet = false;
  }
  stop = true;
  for (auto& thread : threads) thread.join();
  std::printf("closes %d\n", closes.load());

  auto last = std::async(std::launch::async, [] { return PlaySoundA("BeepWAVE", nullptr, SND_RESOURCE | SND_SYNC); });
  if (last.wait_for(std::chrono::seconds{2}) != std::future_status::ready) {
    std::printf("hung 1\n");
    std::fflush(stdout);
    std::_Exit(6);
  }
  if (!last.get()) return 2;
  midiOutReset(out);
  midiOutClose(out);
  if (!AwaitClose("closed_ms")) return 3;
  return 0;
}

// Sent before the output and the synthesiser are up: the note must still be
// heard from the start, or, reset and closed at once, not at all.
int Early(bool resetAtOnce) {
  Mark("open");
  HMIDIOUT out = nullptr;
  auto called = std::chrono::steady_clock::now();
  if (midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return 1;
  std::printf("open_us %lld\n", static_cast<long long>(ElapsedUs(called)));
  midiOutShortMsg(out, 0xC0);
  midiOutShortMsg(out, 0x007F3C90);
  if (resetAtOnce) {
    midiOutReset(out);
    midiOutClose(out);
  }
  for (int i = 0; i < 3000 && !hooks::SynthesiserReady(); ++i) Wait(1);
  Mark("ready");
  Wait(500);
  Mark("end");
  if (!resetAtOnce) midiOutClose(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario = argc > 1 ? argv[1] : "";
  if (scenario == "note") return Note(true);
  if (scenario == "nofont") return Note(false);
  if (scenario == "effects") return Effects();
  if (scenario == "cut") return Cut();
  if (scenario == "memory") return Memory();
  if (scenario == "wake") return Wake();
  if (scenario == "early") return Early(false);
  if (scenario == "earlyreset") return Early(true);
  if (scenario == "close") return Close();
  if (scenario == "race") return Race();
  std::fprintf(stderr, "usage: audio_scenario note|nofont|effects|wake|early|earlyreset|close|race\n");
  return 64;
}
