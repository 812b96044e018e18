// SPDX-License-Identifier: GPL-3.0-or-later
// A server or helper a test starts and stops: in a process group of its own,
// so that what it starts in turn (Xwayland under a compositor) goes with it,
// and ended with the test process even when that dies. Nothing else is ever
// signalled.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

class ChildProcess {
 public:
  // Runs `command` with the environment changes ("NAME=value", a bare "NAME"
  // unsets), its output appended to `log` (or dropped when empty). The file
  // descriptor `keep`, when not -1, stays open in the child; so do the ones
  // given as standard input and output.
  ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const std::string& log = {}, int keep = -1, int input = -1, int output = -1);
  // Stops the group: SIGTERM, then SIGKILL after two seconds.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  bool Running();

 private:
  pid_t m_pid{-1};
  bool m_ended{false};
};

}  // namespace test_support
