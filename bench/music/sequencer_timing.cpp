// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the sequencer over a long run, and of the notes it makes heard.
//
//   sequencer_timing write-long-song FILE SECONDS   a song of varied deltas and tempo changes
//   sequencer_timing write-onset-song FILE SECONDS  short, separate notes (easy onsets)
//   sequencer_timing device FILE                    plays FILE to a recording device on the real
//                                                   timer; message times against their ideal times
//   sequencer_timing audio FILE SECONDS             plays FILE through the software synthesiser,
//                                                   then prints how fast the driver took frames
//   sequencer_timing onsets RAW FILE                note onsets in a 44.1 kHz 16-bit stereo raw
//                                                   recording, its frames counted as the time
//                                                   they are heard at: the intervals between
//                                                   them against FILE's own
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "music/midi_file.h"
#include "music/midi_sequencer.h"
#include "platform/media/testing.h"
#include "platform/media/timer_service.h"

namespace hooks = platform::media::testing;

namespace {

using Bytes = std::vector<unsigned char>;

void Append(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<unsigned char>(b));
}
void VarLen(Bytes& out, uint32_t value) {
  unsigned char buffer[5];
  int n = 0;
  buffer[n++] = value & 0x7F;
  while (value >>= 7) buffer[n++] = 0x80 | (value & 0x7F);
  while (n) out.push_back(buffer[--n]);
}
void WriteSmf(const std::string& path, int format, const std::vector<Bytes>& tracks) {
  Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<unsigned char>(format), 0,
             static_cast<unsigned char>(tracks.size()), 0x01, 0xE0};
  for (const Bytes& track : tracks) {
    Append(file, {'M', 'T', 'r', 'k'});
    uint32_t n = static_cast<uint32_t>(track.size());
    Append(file, {int(n >> 24), int((n >> 16) & 255), int((n >> 8) & 255), int(n & 255)});
    file.insert(file.end(), track.begin(), track.end());
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}
void Tempo(Bytes& track, uint32_t delta, uint32_t tempo) {
  VarLen(track, delta);
  Append(track, {0xFF, 0x51, 0x03, int(tempo >> 16), int((tempo >> 8) & 255), int(tempo & 255)});
}

// Ten minutes at 120 beats a minute are 576000 ticks of 480 a quarter.
void WriteLongSong(const std::string& path, double seconds) {
  const uint32_t total = static_cast<uint32_t>(seconds * 960);
  Bytes conductor;
  const uint32_t tempos[] = {500000, 400000, 600000, 450000};
  uint32_t at = 0;
  for (int i = 0; at + 28800 < total; ++i, at += 28800) Tempo(conductor, i ? 28800 : 0, tempos[i % 4]);
  VarLen(conductor, total - at);
  Append(conductor, {0xFF, 0x2F, 0x00});
  Bytes melody{0x00, 0xC0, 0x00};
  const uint32_t deltas[] = {120, 160, 80, 240, 1000, 90, 333, 7, 480};
  uint32_t tick = 0;
  for (int i = 0; tick + 1000 < total; ++i) {
    uint32_t delta = deltas[i % 9];
    VarLen(melody, delta);
    Append(melody, {0x90, 60 + i % 12, 80});
    VarLen(melody, 30);
    Append(melody, {0x80, 60 + i % 12, 0});
    tick += delta + 30;
  }
  Append(melody, {0x00, 0xFF, 0x2F, 0x00});
  WriteSmf(path, 1, {conductor, melody});
}

void WriteOnsetSong(const std::string& path, double seconds) {
  Bytes track{0x00, 0xC0, 0x73};  // woodblock: a sharp attack, a short decay
  const uint32_t gaps[] = {240, 360, 300, 420, 264};
  double ms = 0;
  for (int i = 0; ms < seconds * 1000; ++i) {
    uint32_t gap = gaps[i % 5];
    VarLen(track, i ? gap - 24 : 0);
    Append(track, {0x90, 76, 110});
    VarLen(track, 24);
    Append(track, {0x80, 76, 0});
    ms += gap * 500000.0 / 480 / 1000;
  }
  Append(track, {0x00, 0xFF, 0x2F, 0x00});
  WriteSmf(path, 0, {track});
}

struct IdealEvent {
  double ms;  // from the sequencer's first callback
  int track;
  int order;
  BYTE status, data1;
};

// Every channel message of the song with its exact time, from an independent
// walk with the song's tempo map (tempo events take effect for every track).
std::vector<IdealEvent> IdealEvents(const MIDI_FILE& song) {
  struct Raw {
    int64_t tick;
    int track, order;
    BYTE status, data1;
    int32_t tempo;
  };
  std::vector<Raw> raw;
  for (int t = 0; t < song.trackCount; ++t) {
    const BYTE* p = song.tracks[t].data;
    int64_t tick = 0;
    BYTE running = 0;
    auto varLen = [&p] {
      int32_t v = 0;
      BYTE c;
      do {
        c = *p++;
        v = (v << 7) | (c & 0x7F);
      } while (c & 0x80);
      return v;
    };
    for (int order = 0;; ++order) {
      tick += varLen();
      BYTE first = *p++;
      if (first == 0xFF) {
        BYTE type = *p++;
        if (type == 0x2F) break;
        int32_t length = varLen();
        if (type == 0x51 && length >= 3) raw.push_back({tick, t, order, 0, 0, (p[0] << 16) | (p[1] << 8) | p[2]});
        p += length;
      } else if (first >= 0xF0) {
        p += varLen();
      } else {
        BYTE data1 = first;
        if (first >= 0x80) {
          running = first;
          data1 = *p++;
        }
        if ((running & 0xF0) != 0xC0 && (running & 0xF0) != 0xD0) ++p;
        raw.push_back({tick, t, order, running, data1, 0});
      }
    }
  }
  std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
  });
  std::vector<IdealEvent> events;
  double ms = 0, usPerTick = 500000.0 / song.division;
  int64_t lastTick = 0;
  for (const Raw& r : raw) {
    ms += double(r.tick - lastTick) * usPerTick / 1000;
    lastTick = r.tick;
    if (r.tempo)
      usPerTick = double(r.tempo) / song.division;
    else
      events.push_back({ms, r.track, r.order, r.status, r.data1});
  }
  return events;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * double(values.size())))];
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// What one thread sleeping to 1 ms deadlines costs on this machine, with the
// timer thread's settings and nothing to do: the floor under the timer thread.
double BareSleepLoopPercent(double seconds) {
  double percent = 0;
  std::thread loop{[&] {
    platform::media::UseTimerThreadSettings();
    timespec cpuBefore{}, cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    int64_t due = hooks::MonotonicNs();
    const int64_t periods = static_cast<int64_t>(seconds * 1000);
    for (int64_t i = 0; i < periods; ++i) {
      due += 1000000;
      timespec deadline{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
      }
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    double cpu = double(cpuAfter.tv_sec - cpuBefore.tv_sec) + double(cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1e9;
    percent = 100 * cpu / seconds;
  }};
  loop.join();
  return percent;
}

int Device(const std::string& path) {
  MIDI_FILE song{};
  if (const char* problem = LoadMidiFile(path.c_str(), &song)) {
    std::fprintf(stderr, "%s\n", problem);
    return 1;
  }
  std::vector<IdealEvent> ideal = IdealEvents(song);
  double songMs = ideal.empty() ? 0 : ideal.back().ms;
  FreeMidiFile(&song);

  hooks::UseRecordingMidiDevices({"Recorder"});
  MIDI_SEQUENCER sequencer;
  sequencer.OpenOutput();
  hooks::ClearRecordings();
  double cpuBefore = CpuSeconds();
  auto wallBefore = std::chrono::steady_clock::now();
  sequencer.PlaySong(path.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds{static_cast<int64_t>(songMs) + 200});
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  double cpu = CpuSeconds() - cpuBefore;
  auto recorded = hooks::RecordedMessages(0);
  sequencer.StopSong();

  // The sequencer sends in callback order, and within a callback in track order.
  const double period = 1.0;
  // The first callback is the song's time 0.
  auto callbackOf = [&](const IdealEvent& e) { return 1 + static_cast<int64_t>(std::ceil(e.ms / period - 1e-6)); };
  std::stable_sort(ideal.begin(), ideal.end(), [&](const IdealEvent& a, const IdealEvent& b) {
    int64_t ca = callbackOf(a), cb = callbackOf(b);
    return ca != cb ? ca < cb : (a.track != b.track ? a.track < b.track : a.order < b.order);
  });
  if (recorded.size() < ideal.size()) {
    std::fprintf(stderr, "only %zu of %zu messages arrived\n", recorded.size(), ideal.size());
    return 1;
  }
  // The first event's arrival fixes the schedule.
  double t0 = double(recorded[0].dueNs) / 1e6 - double(callbackOf(ideal[0]) - 1) * period;
  std::vector<double> total, jitter;
  size_t mismatched = 0;
  for (size_t i = 0; i < ideal.size(); ++i) {
    if (recorded[i].status != ideal[i].status || recorded[i].data1 != ideal[i].data1) ++mismatched;
    double arrival = double(recorded[i].dueNs) / 1e6 - t0;
    double boundary = double(callbackOf(ideal[i]) - 1) * period;
    total.push_back(std::abs(arrival - ideal[i].ms));
    jitter.push_back(std::abs(arrival - boundary));
  }
  // Drift would move every message of a stretch; the median leaves out the
  // scheduler's occasional late wake-ups, which are not drift.
  size_t tenth = ideal.size() / 10;
  std::vector<double> earlyLateness, lateLateness;
  auto lateness = [&](size_t i) {
    return double(recorded[i].dueNs) / 1e6 - t0 - double(callbackOf(ideal[i]) - 1) * period;
  };
  for (size_t i = 0; i < tenth; ++i) {
    earlyLateness.push_back(lateness(i));
    lateLateness.push_back(lateness(ideal.size() - 1 - i));
  }
  double early = Percentile(earlyLateness, 0.5), late = Percentile(lateLateness, 0.5);
  std::printf("song %.1f s, %zu messages, %zu out of order\n", songMs / 1000, ideal.size(), mismatched);
  std::printf("error against the exact time  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", Percentile(total, 0.5),
              Percentile(total, 0.99), Percentile(total, 1.0));
  std::printf("error against its 1 ms tick   p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", Percentile(jitter, 0.5),
              Percentile(jitter, 0.99), Percentile(jitter, 1.0));
  std::printf("drift: median lateness first tenth %.3f ms, last tenth %.3f ms\n", early, late);
  std::printf("cpu of the timer thread: %.3f s in %.1f s = %.2f %% of a core\n", cpu, wall, 100 * cpu / wall);
  std::printf("a bare 1 ms sleep loop on this machine, for comparison: %.2f %% of a core\n",
              BareSleepLoopPercent(20));
  return mismatched ? 1 : 0;
}

int Audio(const std::string& path, double seconds) {
  MIDI_SEQUENCER sequencer;
  sequencer.OpenOutput();
  while (!hooks::SynthesiserReady()) std::this_thread::sleep_for(std::chrono::milliseconds{10});
  int64_t framesBefore = hooks::RenderedFrames();
  auto wallBefore = std::chrono::steady_clock::now();
  sequencer.PlaySong(path.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds{static_cast<int64_t>(seconds * 1000)});
  double frames = static_cast<double>(hooks::RenderedFrames() - framesBefore);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  // The song's end is heard once the driver has taken its frames.
  const int64_t songFrames = static_cast<int64_t>((seconds + 0.1) * 44100);
  for (auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{static_cast<int64_t>(seconds)};
       hooks::RenderedFrames() - framesBefore < songFrames && std::chrono::steady_clock::now() < giveUp;)
    std::this_thread::sleep_for(std::chrono::milliseconds{1});
  sequencer.StopSong();
  std::this_thread::sleep_for(std::chrono::milliseconds{100});
  // A driver slower than the wall clock hears the song later, not faster:
  // the shortfall is the latency the run gathered.
  std::printf("the driver took %.1f s of frames in %.1f s (%.2f %% of real time)\n", frames / 44100, wall,
              100 * frames / 44100 / wall);
  return 0;
}

int Onsets(const std::string& rawPath, const std::string& songPath) {
  const int64_t start = 0;
  std::ifstream in(rawPath, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int64_t frames = bytes.size() / 4;
  auto left = [&](int64_t i) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[4 * i]) | (bytes[4 * i + 1] << 8)) / 32768.0;
  };
  // An onset: the first sample above a fraction of the song's peak after 80 ms of quiet.
  double peak = 0;
  for (int64_t i = start; i < frames; ++i) peak = std::max(peak, std::abs(left(i)));
  std::vector<double> onsets;
  int64_t quiet = 0;
  for (int64_t i = start; i < frames; ++i) {
    if (std::abs(left(i)) > peak * 0.1) {
      if (quiet > 44100 * 80 / 1000 || onsets.empty()) onsets.push_back(double(i) * 1000.0 / 44100);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  MIDI_FILE song{};
  if (LoadMidiFile(songPath.c_str(), &song)) return 1;
  std::vector<double> notes;
  for (const IdealEvent& e : IdealEvents(song))
    if ((e.status & 0xF0) == 0x90) notes.push_back(e.ms);
  FreeMidiFile(&song);
  if (onsets.empty() || notes.empty()) return 1;
  // Each note against the onset nearest to its place, the places counted from
  // the first onset (which may belong to the first note or one soon after).
  auto pairing = [&](size_t firstNote) {
    std::vector<double> heard(notes.size(), -1);
    double offset = onsets[0] - notes[firstNote];
    size_t j = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
      double expected = notes[i] + offset;
      while (j + 1 < onsets.size() && onsets[j] < expected - 40) ++j;
      if (std::abs(onsets[j] - expected) < 40) heard[i] = onsets[j];
    }
    return heard;
  };
  std::vector<double> heard;
  size_t missed = notes.size() + 1;
  for (size_t first = 0; first < std::min<size_t>(3, notes.size()); ++first) {
    std::vector<double> candidate = pairing(first);
    size_t candidateMissed = std::count(candidate.begin(), candidate.end(), -1.0);
    if (candidateMissed < missed) {
      missed = candidateMissed;
      heard = candidate;
    }
  }
  // Each interval between heard onsets against the song's own: no offset or pacing enters.
  std::vector<double> errors;
  for (size_t i = 1; i < notes.size(); ++i)
    if (heard[i] >= 0 && heard[i - 1] >= 0) errors.push_back(std::abs((heard[i] - heard[i - 1]) - (notes[i] - notes[i - 1])));
  // Drift: where the onsets stand against the song, early in the run and late.
  std::vector<double> places;
  size_t firstHeard = std::find_if(heard.begin(), heard.end(), [](double h) { return h >= 0; }) - heard.begin();
  for (size_t i = firstHeard; i < notes.size(); ++i)
    if (heard[i] >= 0) places.push_back((heard[i] - heard[firstHeard]) - (notes[i] - notes[firstHeard]));
  size_t tenth = places.size() / 10;
  std::vector<double> early(places.begin(), places.begin() + tenth), late(places.end() - tenth, places.end());
  std::printf("%zu of %zu notes heard; interval error p50 %.2f ms  p99 %.2f ms  max %.2f ms; "
              "drift (median place, first tenth / last tenth) %.2f / %.2f ms\n",
              notes.size() - missed, notes.size(), Percentile(errors, 0.5), Percentile(errors, 0.99),
              Percentile(errors, 1.0), Percentile(early, 0.5), Percentile(late, 0.5));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write-long-song" && argc == 4) return WriteLongSong(argv[2], std::atof(argv[3])), 0;
  if (mode == "write-onset-song" && argc == 4) return WriteOnsetSong(argv[2], std::atof(argv[3])), 0;
  if (mode == "device" && argc == 3) return Device(argv[2]);
  if (mode == "audio" && argc == 4) return Audio(argv[2], std::atof(argv[3]));
  if (mode == "onsets" && argc == 4) return Onsets(argv[2], argv[3]);
  std::fprintf(stderr, "usage: see the top of sequencer_timing.cpp\n");
  return 64;
}
