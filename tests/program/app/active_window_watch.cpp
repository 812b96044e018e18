// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/program/app/active_window_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/program_session.h"

namespace e2e {

// Keeps a timed history of the active window and answers when a given window lost or gained that
// place. A child xprop writes a line per change into a pipe; the reader thread stamps the lines
// and appends them to m_changes, which First searches from the caller's thread under the same
// mutex. If the pipe cannot be made, no child or thread starts and the lookups find nothing.
ActiveWindowWatch::ActiveWindowWatch(const test_support::Display& display) {
  int lines[2];
  if (pipe2(lines, O_CLOEXEC) != 0) return;
  m_spy = std::make_unique<test_support::ChildProcess>(
      std::vector<std::string>{"xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"}, display.Environment(), std::string{},
      -1, -1, lines[1]);
  close(lines[1]);
  m_fd = lines[0];
  m_reader = std::thread([this] { Read(); });
}

ActiveWindowWatch::~ActiveWindowWatch() {
  // The reader must be joined before its descriptor is closed, or it could poll a number that has
  // since been reused.
  m_spy.reset();
  m_stop = true;
  if (m_reader.joinable()) m_reader.join();
  if (m_fd >= 0) close(m_fd);
}

std::optional<ActiveWindowWatch::Clock::time_point> ActiveWindowWatch::Left(const std::string& window,
                                                                            Clock::time_point since,
                                                                            std::chrono::milliseconds limit) {
  return First(window, false, since, limit);
}

std::optional<ActiveWindowWatch::Clock::time_point> ActiveWindowWatch::Entered(const std::string& window,
                                                                               Clock::time_point since,
                                                                               std::chrono::milliseconds limit) {
  return First(window, true, since, limit);
}

std::optional<ActiveWindowWatch::Clock::time_point> ActiveWindowWatch::First(const std::string& window, bool active,
                                                                             Clock::time_point since,
                                                                             std::chrono::milliseconds limit) {
  const unsigned long id = std::strtoul(window.c_str(), nullptr, 0);
  // The lock lives only inside the loop body, so it is released before Pause runs and the reader
  // can add changes in between.
  for (auto end = Clock::now() + limit; Clock::now() < end; Pause(5)) {
    std::lock_guard lock{m_mutex};
    for (const Change& change : m_changes)
      if (change.at >= since && (change.window == id) == active) return change.at;
  }
  return std::nullopt;
}

void ActiveWindowWatch::Read() {
  // Kept across reads, because a read may end in the middle of a line.
  std::string line;
  while (!m_stop) {
    pollfd ready{m_fd, POLLIN, 0};
    // The 50 ms timeout lets the loop notice m_stop when nothing arrives.
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(m_fd, buffer, sizeof buffer);
    if (got <= 0) break;
    const Clock::time_point now = Clock::now();
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      // "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x1e00004"; "not found." reads as none.
      const size_t hash = line.find("# ");
      const unsigned long window = hash == std::string::npos ? 0 : std::strtoul(line.c_str() + hash + 2, nullptr, 0);
      std::lock_guard lock{m_mutex};
      m_changes.push_back(Change{now, window});
      line.clear();
    }
  }
}

}  // namespace e2e
