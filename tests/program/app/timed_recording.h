// SPDX-License-Identifier: GPL-3.0-or-later
// The loudness of every 10 ms of what the program played through SDL's disk
// audio driver into a named pipe, stamped with the moment it came out of the
// pipe, so that a test can tell when the song stopped and came back. The pipe
// is held open for writing here too: the program closing its end for a
// silence never ends the reading.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class TimedRecording {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TimedRecording(const std::string& pipePath);
  ~TimedRecording();
  TimedRecording(const TimedRecording&) = delete;
  TimedRecording& operator=(const TimedRecording&) = delete;

  // The variables that send the program's sound here.
  std::vector<std::string> Environment() const;
  // When the song was first heard at or after `since`, waiting up to `limit` from now for it.
  std::optional<Clock::time_point> HeardAfter(Clock::time_point since, std::chrono::milliseconds limit);
  bool QuietBetween(Clock::time_point from, Clock::time_point to);
  // The last moment in [from, to] the song was heard; none when it was quiet all along.
  std::optional<Clock::time_point> LastHeardBetween(Clock::time_point from, Clock::time_point to);

 private:
  struct Chunk {
    Clock::time_point at;
    int peak;
  };
  void Read();

  std::string m_path;
  int m_fd{-1};
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<Chunk> m_chunks;
  std::thread m_reader;
};

}  // namespace e2e
