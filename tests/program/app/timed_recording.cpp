// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/program/app/timed_recording.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "tests/support/program_session.h"

namespace e2e {

namespace {

// A background thread reads raw sound from a named pipe, cuts it into 10 ms chunks and stores each
// one's peak with its arrival time. The queries scan that growing list under the mutex the thread
// takes to append, so they can be called while sound is still arriving. Times are those of
// reading, not of playing.
constexpr int kAudible = 300;            // of 32767
constexpr size_t kChunkBytes = 441 * 4;  // 10 ms of 44100 Hz, 16 bits, stereo

}  // namespace

TimedRecording::TimedRecording(const std::string& pipePath) : m_path{pipePath} {
  mkfifo(m_path.c_str(), 0600);
  // Opening a FIFO for both reading and writing does not wait for the program to open its end.
  m_fd = open(m_path.c_str(), O_RDWR | O_CLOEXEC);
  m_reader = std::thread([this] { Read(); });
}

TimedRecording::~TimedRecording() {
  // The reader sees the flag within one 50 ms poll; it must be joined before the descriptor it
  // polls is closed.
  m_stop = true;
  m_reader.join();
  close(m_fd);
}

std::vector<std::string> TimedRecording::Environment() const {
  return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + m_path};
}

std::optional<TimedRecording::Clock::time_point> TimedRecording::HeardAfter(Clock::time_point since,
                                                                            std::chrono::milliseconds limit) {
  // The lock is released before each Pause, so the reader can append between scans.
  for (auto end = Clock::now() + limit; Clock::now() < end; Pause(10)) {
    std::lock_guard lock{m_mutex};
    for (const Chunk& chunk : m_chunks)
      if (chunk.at >= since && chunk.peak > kAudible) return chunk.at;
  }
  return std::nullopt;
}

bool TimedRecording::QuietBetween(Clock::time_point from, Clock::time_point to) {
  // No chunks at all also counts as quiet.
  return !LastHeardBetween(from, to);
}

std::optional<TimedRecording::Clock::time_point> TimedRecording::LastHeardBetween(Clock::time_point from,
                                                                                  Clock::time_point to) {
  std::lock_guard lock{m_mutex};
  std::optional<Clock::time_point> last;
  for (const Chunk& chunk : m_chunks)
    if (chunk.at >= from && chunk.at <= to && chunk.peak > kAudible) last = chunk.at;
  return last;
}

void TimedRecording::Read() {
  std::vector<uint8_t> pending;
  uint8_t buffer[16384];
  while (!m_stop) {
    pollfd ready{m_fd, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    ssize_t got = read(m_fd, buffer, sizeof buffer);
    if (got <= 0) continue;
    pending.insert(pending.end(), buffer, buffer + got);
    const Clock::time_point now = Clock::now();
    size_t used = 0;
    std::lock_guard lock{m_mutex};
    // Chunks from one read share a timestamp: 16384 bytes give 9 chunks, and the remaining 508
    // bytes wait for the next read.
    for (; used + kChunkBytes <= pending.size(); used += kChunkBytes) {
      int peak = 0;
      // Steps by whole stereo frames, so only the left channel is measured.
      for (size_t i = used; i < used + kChunkBytes; i += 4)
        peak = std::max(peak, std::abs(static_cast<int16_t>(pending[i] | pending[i + 1] << 8)));
      m_chunks.push_back(Chunk{now, peak});
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
  }
}

}  // namespace e2e
