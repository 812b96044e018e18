// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings of SDL's disk audio driver (headerless 44100 Hz 16-bit stereo),
// and running a scenario program that makes one.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

constexpr int kAudioRate = 44100;
// A recording's frames in a millisecond.
constexpr int64_t kMs = kAudioRate / 1000;

struct RawAudio {
  std::vector<int16_t> samples;  // interleaved left, right

  static RawAudio Load(const std::string& path) {
    RawAudio audio;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    audio.samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < audio.samples.size(); ++i)
      audio.samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (bytes[2 * i + 1] << 8));
    return audio;
  }

  int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
  static int64_t FramesOfMs(double ms) { return static_cast<int64_t>(ms * kAudioRate / 1000); }

  // Root mean square of both channels over [from, to) frames, in [0, 1].
  double Rms(int64_t from, int64_t to) const {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, Frames());
    if (to <= from) return 0;
    double sum = 0;
    for (int64_t i = 2 * from; i < 2 * to; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / (2.0 * double(to - from))) / 32768.0;
  }

  // The largest magnitude over [from, to) frames, in [0, 1].
  double Peak(int64_t from, int64_t to) const {
    int peak = 0;
    for (int64_t i = 2 * std::max<int64_t>(from, 0); i < 2 * std::min(to, Frames()); ++i)
      peak = std::max(peak, std::abs(int{samples[i]}));
    return peak / 32768.0;
  }

  // The largest change from one sample to the next in either channel over
  // [from, to) frames, in [0, 2].
  double LargestStep(int64_t from, int64_t to) const {
    int step = 0;
    for (int64_t i = 2 * std::max<int64_t>(from, 1); i < 2 * std::min(to, Frames()); ++i)
      step = std::max(step, std::abs(samples[i] - samples[i - 2]));
    return step / 32768.0;
  }

  // Upward zero crossings of the left channel per second over [from, to).
  double Frequency(int64_t from, int64_t to) const {
    int crossings = 0;
    for (int64_t i = std::max<int64_t>(from, 1); i < std::min(to, Frames()); ++i)
      crossings += samples[2 * (i - 1)] < 0 && samples[2 * i] >= 0;
    return crossings * double(kAudioRate) / double(to - from);
  }

  // The first frame at or after from whose 10 ms window is louder than level.
  int64_t FirstSound(int64_t from, double level = 0.002) const {
    const int64_t window = FramesOfMs(10);
    for (int64_t at = from; at + window <= Frames(); at += window / 2)
      if (Rms(at, at + window) > level) return at;
    return -1;
  }
};

// Runs a scenario program with SDL's disk driver recording into audioFile; its
// output lines "name frames" give where in the recording each step fell. The
// driver writes into a pipe: it opens its file anew, emptied, each time the
// output is opened again after a long silence.
inline std::map<std::string, int64_t> RunAudioScenario(const std::string& command, const std::string& audioFile) {
  std::string line = "exec 4>&1; export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/fd/3; { " + command +
                     " 3>&1 >&4 4>&-; echo \"scenario_exit $?\" >&4; } | cat > '" + audioFile + "'";
  std::map<std::string, int64_t> marks;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return marks;
  char text[256];
  while (std::fgets(text, sizeof text, pipe)) {
    std::istringstream words(text);
    std::string name;
    int64_t frames;
    if (words >> name >> frames) marks[name] = frames;
  }
  int shell = pclose(pipe);
  marks["exit"] = shell != 0 ? shell : marks.count("scenario_exit") ? marks["scenario_exit"] : -1;
  return marks;
}
