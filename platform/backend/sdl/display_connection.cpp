// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_connection.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

namespace platform::backend {

namespace {

// SDL does some of its work only when pumped; nothing of it needs to be
// sooner (a termination signal becomes SDL_QUIT there; focus changes it holds
// back are pumped for by the driver while they settle).
constexpr int64_t kPumpAtLeastEveryNs = 250000000;

// An idle look touches as little as it can: every page it reads costs a miss
// after a sleep, so neither SDL nor Xlib is called.
int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace

DisplayConnection::~DisplayConnection() { StopWatching(); }

void DisplayConnection::Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  int fd = ConnectionNumber(info.info.x11.display);
  if (fd == m_fd && m_watcher.joinable()) return;
  StopWatching();
  m_display = info.info.x11.display;
  m_stopFd = eventfd(0, EFD_CLOEXEC);
  if (m_stopFd < 0) return;  // unwatched: every look pumps
  m_fd = fd;
  m_stopping = false;
  m_readable.store(true, std::memory_order_release);  // the first look pumps
  m_watcher = std::thread{[this] { Watch(); }};
}

void DisplayConnection::StopWatching() {
  if (!m_watcher.joinable()) return;
  {
    std::lock_guard lock{m_mutex};
    m_stopping = true;
  }
  m_pumped.notify_one();
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(m_stopFd, &one, sizeof one);  // can only fail if already signalled
  m_watcher.join();
  close(m_stopFd);
  m_stopFd = -1;
  m_fd = -1;
}

void DisplayConnection::Watch() {
  pthread_setname_np(pthread_self(), "x-watch");
  std::unique_lock lock{m_mutex};
  while (!m_stopping) {
    m_pumped.wait(lock, [this] { return m_stopping || !m_readable.load(std::memory_order_acquire); });
    if (m_stopping) return;
    lock.unlock();
    pollfd fds[2]{{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    int ready = poll(fds, 2, -1);
    lock.lock();
    if (ready < 0 || fds[1].revents) continue;  // interrupted, or told to stop
    // A broken connection is readable for good: every look pumps, and SDL
    // reports what it finds.
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      m_readable.store(true, std::memory_order_release);
      return;
    }
    if (fds[0].revents & POLLIN) m_readable.store(true, std::memory_order_release);
  }
}

bool DisplayConnection::HasSomethingToRead() {
  if (m_fd < 0) return true;
  if (m_readable.load(std::memory_order_acquire)) return true;
  // SDL's own queue is not asked: a pump that left events there has not
  // noted itself, so the next look pumps again; and what other threads push
  // there only wakes a blocking wait (the queue of posted messages is looked
  // at on its own), so it may wait for the next pump.
  // Events an earlier round trip (a present's sync) read ahead; only this
  // thread uses the display, so its queue's length is read without the lock.
  if (QLength(static_cast<Display*>(m_display)) > 0) return true;
  return MonotonicNs() - m_lastPumpNs >= kPumpAtLeastEveryNs;
}

void DisplayConnection::NotePumped() {
  m_lastPumpNs = MonotonicNs();
  if (!m_readable.load(std::memory_order_relaxed)) return;
  {
    std::lock_guard lock{m_mutex};
    m_readable.store(false, std::memory_order_release);
  }
  m_pumped.notify_one();
}

}  // namespace platform::backend
