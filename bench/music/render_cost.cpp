// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under the song's processor use: the album's song, sequenced by
// the album's own sequencer on timers driven by hand, rendered by the
// layer's synthesiser in the output's 20 ms blocks, with no audio output.
// Without "waking" the blocks follow each other at once (warm caches, no
// wake-ups); with it each block waits for its own 20 ms deadline, as the
// audio output's thread does, and pays what a sleeping core costs to come
// back. Prints the processor time of the rendering as a share of one core
// over the song's real time:
//   render_cost SONG SECONDS [waking]
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "music/midi_sequencer.h"
#include "platform/media/testing.h"

namespace hooks = platform::media::testing;

namespace {

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const bool waking = argc == 4 && std::string_view{argv[3]} == "waking";
  if (argc != 3 && !waking) {
    std::fprintf(stderr, "usage: render_cost SONG SECONDS [waking]\n");
    return 64;
  }
  // No audio output: only this thread renders the synthesiser.
  setenv("SDL_AUDIODRIVER", "none", 1);
  const double seconds = std::atof(argv[2]);
  MidiSequencer.OpenOutput();
  for (int i = 0; i < 500 && !hooks::SynthesiserReady(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  if (!hooks::SynthesiserReady()) return 1;
  hooks::SetTimersManual(true);
  MidiSequencer.PlaySong(argv[1]);

  constexpr int kFrames = 882;  // the output's block: 20 ms at 44100 Hz
  constexpr int64_t kBlockNs = 20000000;
  std::vector<float> stereo(kFrames * 2);
  const int64_t startNs = hooks::ManualTimerNowNs();
  const auto blocks = static_cast<int64_t>(seconds * 1e9 / kBlockNs);
  double rendering = 0.0;
  auto deadline = std::chrono::steady_clock::now();
  for (int64_t b = 0; b < blocks; ++b) {
    if (waking) {
      deadline += std::chrono::nanoseconds{kBlockNs};
      std::this_thread::sleep_until(deadline);
    }
    hooks::RunTimersFor(kBlockNs);
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    const double before = ThreadCpuSeconds();
    hooks::MixSynthesiser(stereo.data(), kFrames, startNs + b * kBlockNs);
    rendering += ThreadCpuSeconds() - before;
  }
  std::printf("%.3f\n", 100.0 * rendering / (static_cast<double>(blocks) * kBlockNs / 1e9));
  MidiSequencer.StopSong();
  hooks::SetTimersManual(false);
  return 0;
}
