// SPDX-License-Identifier: GPL-3.0-or-later
// Whether SDL has anything to deliver, asked without pumping its events: the
// idle loop looks a hundred times a second, and each pump is a round of reads
// on the display connection that mostly find nothing. Nor does a look ask the
// system: a watcher thread sleeps on the connection and says when it has
// something to read, so an idle look is a few loads.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform::backend {

class DisplayConnection {
 public:
  DisplayConnection() = default;
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;
  ~DisplayConnection();

  void Attach(SDL_Window* window);
  // True when the display connection has something to read, when events wait
  // in the X display's queue, or when a pump is due: SDL's own timed work
  // (screen saver, delayed focus changes, signals), or events a pump left in
  // SDL's queue.
  bool HasSomethingToRead();
  // After a pump that left SDL's queue empty.
  void NotePumped();

 private:
  void StopWatching();
  void Watch();

  int m_fd{-1};  // -1: not X (or unknown): always pump
  void* m_display{nullptr};
  int64_t m_lastPumpNs{0};

  // Set by the watcher when the connection is readable (or broken), taken
  // back by a pump; the watcher polls again only then.
  std::atomic<bool> m_readable{false};
  std::mutex m_mutex;
  std::condition_variable m_pumped;
  bool m_stopping{false};
  int m_stopFd{-1};  // an eventfd that ends the watcher's poll
  std::thread m_watcher;
};

}  // namespace platform::backend
