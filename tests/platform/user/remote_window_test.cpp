// SPDX-License-Identifier: GPL-3.0-or-later
// Two processes: a second instance restores, raises and enables the first
// instance's window through the layer's cross-process requests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/backend/headless/headless.h"
#include "platform/win32.h"
#include "tests/support/scratch_directory.h"

namespace {

// Forks a child that owns a minimised, disabled window under the headless backend, and lets the
// test process act on that window through its handle. The handle comes back over a pipe; the
// runtime directory, which both processes share because it is set before the fork, holds the
// socket of the first instance. The child ends with 0 only once its window is restored, enabled
// and activated, so a test reads the outcome from waitpid. This flag is the activation part of
// that condition.
bool activatedAgain = false;

// WM_ACTIVATEAPP also comes with wParam 0 when the application is deactivated, which must not
// count.
LRESULT CALLBACK FirstInstanceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATEAPP && wParam) activatedAgain = true;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The first instance: a minimised, disabled window that waits in its loop,
// or, `stalled`, never looks at its queue again.
[[noreturn]] void RunFirstInstance(int reportFd, bool stalled) {
  platform::headless::Use();
  WNDCLASSEXA wcx{};
  wcx.cbSize = 48;
  wcx.lpfnWndProc = FirstInstanceProc;
  wcx.lpszClassName = "FirstInstance";
  RegisterClassExA(&wcx);
  HWND main = CreateWindowExA(0, "FirstInstance", "First", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                              nullptr, nullptr);
  ShowWindow(main, SW_MINIMIZE);
  EnableWindow(main, FALSE);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // Showing the window may have activated the application already. The queue is drained and the
  // flag cleared before the handle is reported, so only a later activation counts.
  activatedAgain = false;
  uint32_t token = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(main));
  // Written only after the window is minimised and disabled, so the parent never sees an earlier
  // state. _exit keeps the forked copy from running the test program's exit handlers.
  if (write(reportFd, &token, sizeof token) != sizeof token) _exit(3);
  close(reportFd);
  if (stalled) {
    sleep(10);
    _exit(1);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // Inactive, as the program is when a second instance starts: it blocks in WaitMessage.
    WaitMessage();
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Checked after the queue is drained, and all three must hold at once, so the order in which
    // the requests arrive does not matter.
    if (!IsIconic(main) && IsWindowEnabled(main) && activatedAgain) {
      usleep(200000);  // lets the answer to the last request reach the asker
      _exit(0);
    }
  }
  _exit(1);
}

class RemoteWindowTest : public ::testing::Test {
 protected:
  // Must run before the fork, so that the child inherits the same directory. The 1 replaces a
  // value already in the environment.
  void SetUp() override { setenv("XDG_RUNTIME_DIR", scratch.Path().c_str(), 1); }

  // Forks the first instance and returns its main window, once it exists.
  HWND StartFirstInstance(pid_t& first, bool stalled = false) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return nullptr;
    first = fork();
    if (first < 0) return nullptr;
    if (first == 0) {
      close(pipeFds[0]);
      RunFirstInstance(pipeFds[1], stalled);
    }
    // With the parent's copy of the write end closed, a child that dies before reporting ends the
    // read with 0 bytes instead of leaving it blocked.
    close(pipeFds[1]);
    uint32_t token = 0;
    ssize_t got = read(pipeFds[0], &token, sizeof token);
    close(pipeFds[0]);
    // A short read gives null, which the callers' ASSERT_NE turns into a failed test.
    return got == static_cast<ssize_t>(sizeof token) ? reinterpret_cast<HWND>(static_cast<uintptr_t>(token)) : nullptr;
  }

  // A connection to the first instance's socket that sends half a request and stays.
  int ConnectStalledClient(pid_t first) {
    // The socket's name carries the pid of the first instance, so the caller passes the pid that
    // StartFirstInstance filled in.
    const std::string path = scratch.Path().string() + "/gumleaf/gumleaf5-windows-" + std::to_string(first) + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // ADD_FAILURE records the problem and carries on, since a fatal assertion cannot be used in a
    // function that returns a value. The caller owns the descriptor and keeps it open for as long
    // as the stall should last.
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        write(fd, "G5WR\1", 5) != 5)
      ADD_FAILURE() << "cannot reach " << path;
    return fd;
  }

  // What a second start does, and how long it took.
  static std::chrono::milliseconds BringToFront(HWND theirs) {
    // The time covers every request together, so a delay in each one adds up against the caller's
    // limit.
    const auto started = std::chrono::steady_clock::now();
    if (IsIconic(theirs)) ShowWindow(theirs, SW_RESTORE);
    SetForegroundWindow(theirs);
    EnableWindow(theirs, TRUE);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  }

  test_support::ScratchDirectory scratch{"remote"};
};

TEST_F(RemoteWindowTest, SecondInstanceRestoresRaisesAndEnablesTheFirst) {
  pid_t first = -1;
  HWND theirs = StartFirstInstance(first);
  ASSERT_NE(theirs, nullptr);

  EXPECT_FALSE(IsWindow(theirs)) << "not a window of this process";
  EXPECT_TRUE(IsIconic(theirs));
  ShowWindow(theirs, SW_RESTORE);
  EXPECT_FALSE(IsIconic(theirs));
  EXPECT_TRUE(SetForegroundWindow(theirs));
  // EnableWindow returns whether the window was disabled before the call, not whether the call
  // succeeded.
  EXPECT_TRUE(EnableWindow(theirs, TRUE)) << "it was disabled before";

  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the first instance carried the requests out in its loop";

  // waitpid has already seen the owner end. The error is cleared first so that an older value
  // cannot satisfy the check below.
  SetLastError(0);
  EXPECT_FALSE(IsIconic(theirs)) << "nobody owns the window any more";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(RemoteWindowTest, AnotherUsersProcessCannotReachTheSocket) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  pid_t first = -1;
  HWND theirs = StartFirstInstance(first);
  ASSERT_NE(theirs, nullptr);

  pid_t stranger = fork();
  ASSERT_GE(stranger, 0);
  if (stranger == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Exit code 2 tells a failed setup from 1, a request that got through.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    // The private directory is not theirs: every request fails.
    bool reached = IsIconic(theirs) || EnableWindow(theirs, TRUE) || ShowWindow(theirs, SW_RESTORE);
    _exit(reached ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(stranger, &status, 0), stranger);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_TRUE(IsIconic(theirs)) << "still minimised: the stranger changed nothing";
  // These requests meet the first instance's exit condition, so the waitpid below returns without
  // waiting for its deadline.
  ShowWindow(theirs, SW_RESTORE);
  SetForegroundWindow(theirs);
  EnableWindow(theirs, TRUE);
  ASSERT_EQ(waitpid(first, &status, 0), first);
}

TEST_F(RemoteWindowTest, AStalledClientHoldsNobodyUpAndOnlyBringingToTheFrontIsCarriedOut) {
  pid_t first = -1;
  HWND theirs = StartFirstInstance(first);
  ASSERT_NE(theirs, nullptr);
  // The half-sent request stays open through all the calls that follow, so each of them has to get
  // past it.
  const int stalled = ConnectStalledClient(first);

  SetLastError(0);
  EXPECT_FALSE(ShowWindow(theirs, SW_HIDE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(EnableWindow(theirs, FALSE)) << "a request must not take the album's input away";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(IsIconic(theirs)) << "still minimised";
  EXPECT_LT(BringToFront(theirs), std::chrono::milliseconds(500));

  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "restored, enabled and activated";
  close(stalled);
}

TEST_F(RemoteWindowTest, ASecondStartEndsWithinASecondWhenTheFirstNeverAnswers) {
  pid_t first = -1;
  HWND theirs = StartFirstInstance(first, true);
  ASSERT_NE(theirs, nullptr);
  // A non-fatal check, so the child is still killed and reaped when the limit is missed; it would
  // otherwise sleep on for up to ten seconds.
  EXPECT_LT(BringToFront(theirs), std::chrono::milliseconds(1000));
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
}

}  // namespace
