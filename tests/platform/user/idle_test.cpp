// SPDX-License-Identifier: GPL-3.0-or-later
// A process idling in WaitMessage uses no processor time (measured from /proc).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/backend/headless/headless.h"
#include "platform/win32.h"

namespace {

// Returns user plus system time, fields 14 and 15 of the stat line, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name, field 2, may itself hold spaces or parentheses, so splitting starts behind
  // the last one. Skipping two characters also passes the space and lands on field 3.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

}  // namespace

TEST(Idle, WaitMessageUsesNoProcessorTime) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::headless::Use();
    WNDCLASSEXA wcx{};
    wcx.cbSize = 48;
    wcx.lpfnWndProc = DefWindowProcA;
    wcx.lpszClassName = "Idle";
    RegisterClassExA(&wcx);
    CreateWindowExA(0, "Idle", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // The byte tells the parent that startup and the first messages are done, so their processor
    // time stays out of the measurement.
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    for (;;) WaitMessage();
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  // Gives the child time to get from the write into WaitMessage.
  usleep(100000);
  long before = CpuTicks(child);
  usleep(1000000);
  long after = CpuTicks(child);
  // The child loops forever, so it is killed and reaped before the check.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_LE(after - before, 1) << "clock ticks of processor time in one second of waiting";
}
