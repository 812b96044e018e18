#include "tests/support/xvfb_display.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

bool ProgramInstalled(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::unique_ptr<XvfbDisplay> XvfbDisplay::Start(int width, int height) {
  if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdpyinfo")) return nullptr;
  for (int attempt = 0; attempt < 20; ++attempt) {
    int number = 100 + (getpid() * 7 + attempt * 13) % 800;
    std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    struct stat info {};
    if (stat(lock.c_str(), &info) == 0) continue;
    std::string name = ":" + std::to_string(number);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_t pid = fork();
    if (pid < 0) return nullptr;
    if (pid == 0) {
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    std::unique_ptr<XvfbDisplay> display{new XvfbDisplay(pid, name)};
    for (int wait = 0; wait < 60; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        display->m_pid = -1;  // it died: the number was taken after all
        break;
      }
      if (display->Run("xdpyinfo >/dev/null 2>&1") == 0) {
        setenv("DISPLAY", name.c_str(), 1);
        return display;
      }
    }
  }
  return nullptr;
}

XvfbDisplay::~XvfbDisplay() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
}

int XvfbDisplay::Run(const std::string& command) const {
  std::string line = "DISPLAY=" + m_name + " " + command;
  int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool XvfbDisplay::Screenshot(const std::string& path) const {
  return Run("import -window root '" + path + "' >/dev/null 2>&1") == 0;
}

}  // namespace test_support
