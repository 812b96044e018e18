// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/display.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace test_support {

// Runs shell commands against a test's screen and builds the default picture and input methods on
// them. Run and Output fork a child that applies the screen's Environment before it becomes
// /bin/sh, so the test process keeps its own variables. ProgramInstalled stands apart and asks a
// shell in the test's own environment.
bool ProgramInstalled(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void ApplyEnvironment(const std::vector<std::string>& environment) {
  for (const std::string& variable : environment) {
    // Only the first '=' splits, so "A=unix:path=/x" sets A to "unix:path=/x".
    const size_t equals = variable.find('=');
    if (equals == std::string::npos)
      unsetenv(variable.c_str());
    else
      setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
  }
}

int Display::Run(const std::string& command) const {
  const std::vector<std::string> environment = Environment();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ApplyEnvironment(environment);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // -1 means there is no exit status, as when a signal ended the shell; 127 may come from a failed
  // exec or from the shell finding no such command.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Display::Output(const std::string& command) const {
  int lines[2];
  if (pipe(lines) != 0) return {};
  const std::vector<std::string> environment = Environment();
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    close(lines[0]);
    dup2(lines[1], STDOUT_FILENO);
    ApplyEnvironment(environment);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this write end still open, the read loop would never reach end of file.
  close(lines[1]);
  std::string out;
  char buffer[256];
  for (ssize_t got; (got = read(lines[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(got));
  close(lines[0]);
  // Waiting comes after draining, because a command that fills the pipe cannot exit until it is
  // read.
  waitpid(pid, nullptr, 0);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

bool Display::Screenshot(const std::string& path) const {
  return Run("import -window root -depth 8 '" + path + "' >/dev/null 2>&1") == 0;
}

void Display::MovePointer(int x, int y) const {
  Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void Display::Button(int button, bool down) const {
  Run(std::string("xdotool ") + (down ? "mousedown " : "mouseup ") + std::to_string(button));
}

void Display::Key(const std::string& keys) const { Run("xdotool key " + keys); }

}  // namespace test_support
