// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/display.h"

namespace test_support {

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                           const std::string& log, int keep, int input, int output) {
  const pid_t parent = getpid();
  m_pid = fork();
  if (m_pid != 0) return;
  setpgid(0, 0);
  // A test that crashes takes its servers with it; the second check covers a
  // parent that died before the request was made.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
  ApplyEnvironment(environment);
  const int sink = log.empty() ? open("/dev/null", O_WRONLY) : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  dup2(input >= 0 ? input : open("/dev/null", O_RDONLY), STDIN_FILENO);
  dup2(output >= 0 ? output : sink, STDOUT_FILENO);
  dup2(sink, STDERR_FILENO);
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keep) close(fd);
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

bool ChildProcess::Running() {
  if (m_pid <= 0 || m_ended) return false;
  if (waitpid(m_pid, nullptr, WNOHANG) != m_pid) return true;
  m_ended = true;
  return false;
}

ChildProcess::~ChildProcess() {
  if (m_pid <= 0) return;
  // The group outlives its leader when the leader has gone first: signal it either way.
  kill(-m_pid, SIGTERM);
  for (int waited = 0; waited < 2000 && Running(); waited += 20)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(-m_pid, SIGKILL);
  if (!m_ended) waitpid(m_pid, nullptr, 0);
}

}  // namespace test_support
