// SPDX-License-Identifier: GPL-3.0-or-later
// When the window manager moved the focus: the root window's
// _NET_ACTIVE_WINDOW as `xprop -spy` reports each change, stamped as it
// comes, so that a test measures from the focus really leaving rather than
// from the moment it asked for a switch.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/display.h"

namespace e2e {

class ActiveWindowWatch {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ActiveWindowWatch(const test_support::Display& display);
  ~ActiveWindowWatch();
  ActiveWindowWatch(const ActiveWindowWatch&) = delete;
  ActiveWindowWatch& operator=(const ActiveWindowWatch&) = delete;

  // The first change at or after `since` that made a window other than `window`
  // active (or none), or `window` active, waiting up to `limit` from now.
  std::optional<Clock::time_point> Left(const std::string& window, Clock::time_point since,
                                        std::chrono::milliseconds limit);
  std::optional<Clock::time_point> Entered(const std::string& window, Clock::time_point since,
                                           std::chrono::milliseconds limit);

 private:
  struct Change {
    Clock::time_point at;
    unsigned long window;
  };
  std::optional<Clock::time_point> First(const std::string& window, bool active, Clock::time_point since,
                                         std::chrono::milliseconds limit);
  void Read();

  int m_fd{-1};
  std::unique_ptr<test_support::ChildProcess> m_spy;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<Change> m_changes;
  std::thread m_reader;
};

}  // namespace e2e
