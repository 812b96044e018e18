#include "platform/backend/sdl/sdl_video_start.h"

#include <SDL.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::backend {
namespace {

// Every video driver SDL has but those that draw where nobody looks, which SDL
// would otherwise fall back to when the display can't be reached; X11 first.
// Where a Wayland session runs Xwayland too, the album goes through it: the
// window manager raises it when a second start asks (Wayland lets no window
// raise itself), the focus and the display connection are watched without
// polling, and a remote desktop's first key arrives.
std::string VisibleVideoDrivers() {
  std::string list;
  auto add = [&list](const char* name) {
    if (!list.empty()) list += ',';
    list += name;
  };
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    if (!std::strcmp(SDL_GetVideoDriver(i), "x11")) add("x11");
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!std::strcmp(name, "x11") || !std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") ||
        !std::strcmp(name, "evdev"))
      continue;
    add(name);
  }
  return list;
}

// Runs `start` with standard error caught: where the display can't be opened,
// Xlib and libwayland print their reasons there, and those belong in the one
// line the caller prints. What a successful start printed is passed on.
template <typename Start>
bool CatchingStandardError(Start start, std::string& printed) {
  std::fflush(stderr);
  const int catcher = memfd_create("stderr", MFD_CLOEXEC);
  const int saved = catcher >= 0 ? dup(STDERR_FILENO) : -1;
  if (saved < 0 || dup2(catcher, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    if (catcher >= 0) close(catcher);
    return start();
  }
  const bool started = start();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  char buffer[512];
  ssize_t got = 0;
  for (off_t at = 0; (got = pread(catcher, buffer, sizeof buffer, at)) > 0; at += got) printed.append(buffer, got);
  close(catcher);
  if (started && !printed.empty()) std::fputs(printed.c_str(), stderr);
  return started;
}

// SDL's reason and the printed lines as one line, with the display asked for.
std::string DisplayProblem(std::string printed) {
  while (!printed.empty() && printed.back() == '\n') printed.pop_back();
  for (size_t at = 0; (at = printed.find('\n', at)) != std::string::npos;) printed.replace(at, 1, "; ");
  std::string problem = SDL_GetError();
  if (!printed.empty()) problem += "; " + printed;
  const char* display = std::getenv("DISPLAY");
  return problem + (display && *display ? std::string{" (DISPLAY="} + display + ")" : " (DISPLAY is not set)");
}

// SDL turns SIGTERM and SIGINT into SDL_QUIT, the end of the session; a
// hang-up (the user logged out, the terminal closed) ends it the same way. A hang-up ignored from the
// start (nohup) stays ignored.
void HangUpAsTerminate(int) { raise(SIGTERM); }

void HandleHangUpAsTerminate() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = HangUpAsTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

bool StartSdlVideo(std::string& problem) {
  // An SDL_VIDEODRIVER of the user's still wins over this.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, VisibleVideoDrivers().c_str());
  std::string printed;
  if (!CatchingStandardError([] { return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }, printed)) {
    problem = DisplayProblem(printed);
    return false;
  }
  HandleHangUpAsTerminate();
  return true;
}

}  // namespace platform::backend
