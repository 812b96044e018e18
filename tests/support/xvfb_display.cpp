// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/xvfb_display.h"

#include <cstdlib>
#include <string>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

std::unique_ptr<XvfbDisplay> XvfbDisplay::Start(int width, int height) {
  if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdpyinfo")) return nullptr;
  // Xvfb picks a free display number itself and writes it to the pipe once it
  // accepts connections, so tests running side by side never meet on one display.
  int ready[2];
  if (pipe(ready) != 0) return nullptr;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    // A test that crashes takes its server with it; the second check covers a
    // parent that died before the request was made.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    close(ready[0]);
    std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  char c;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  std::unique_ptr<XvfbDisplay> display{new XvfbDisplay(pid, ":" + number, width, height)};
  if (number.empty()) return nullptr;  // it died before it was ready
  setenv("DISPLAY", display->m_name.c_str(), 1);
  return display;
}

XvfbDisplay::~XvfbDisplay() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
}

}  // namespace test_support
