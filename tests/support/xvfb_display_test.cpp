// SPDX-License-Identifier: GPL-3.0-or-later
// The test display helper: a test process that dies without running its
// destructors must not leave its X server behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/xvfb_display.h"

namespace {

// Checks that a server started by a crashing test goes away too. A forked child starts the
// display, sends its name through a pipe and kills itself; the parent then asks that display with
// xdpyinfo until it no longer answers.
bool DisplayAnswers(const std::string& name) {
  std::string command = "xdpyinfo -display " + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(XvfbDisplay, ServerEndsWithACrashedTest) {
  if (!test_support::ProgramInstalled("Xvfb") || !test_support::ProgramInstalled("xdpyinfo"))
    GTEST_SKIP() << "Xvfb not installed";
  int named[2];
  ASSERT_EQ(pipe(named), 0);
  pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    close(named[0]);
    auto display = test_support::XvfbDisplay::Start(320, 240);
    // A failed start sends the bare newline, which the parent reads as an empty name and reports.
    std::string name = display ? display->Name() + "\n" : "\n";
    (void)!write(named[1], name.data(), name.size());
    raise(SIGKILL);
  }
  close(named[1]);
  std::string name;
  char c;
  while (read(named[0], &c, 1) == 1 && c != '\n') name += c;
  close(named[0]);
  waitpid(test, nullptr, 0);
  ASSERT_FALSE(name.empty()) << "Xvfb did not start";

  bool gone = false;
  // The server is ended by a signal and needs a moment, so it gets 100 tries 50 ms apart, about
  // five seconds.
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = !DisplayAnswers(name);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(gone) << name << " still answers after its test died";
}

}  // namespace
