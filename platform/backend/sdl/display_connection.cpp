#include "display_connection.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace platform::backend {

namespace {
// SDL does some of its work only when pumped; nothing of it needs to be sooner.
constexpr uint64_t kPumpAtLeastEveryMs = 100;
}  // namespace

void DisplayConnection::Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  m_display = info.info.x11.display;
  m_fd = ConnectionNumber(info.info.x11.display);
}

bool DisplayConnection::HasSomethingToRead() {
  if (m_fd < 0) return true;
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  // Events an earlier round trip (a present's sync) read ahead, then the socket.
  if (XEventsQueued(static_cast<Display*>(m_display), QueuedAlready) > 0) return true;
  pollfd connection{m_fd, POLLIN, 0};
  if (poll(&connection, 1, 0) > 0) return true;
  return SDL_GetTicks64() - m_lastPumpMs >= kPumpAtLeastEveryMs;
}

void DisplayConnection::NotePumped() { m_lastPumpMs = SDL_GetTicks64(); }

}  // namespace platform::backend
