// SPDX-License-Identifier: GPL-3.0-or-later
// The album on a real X server with RandR, whose screen could be switched to
// another mode: it never is. The desktop's mode is the same before, while the
// album runs full screen and after it ends, also when it is killed outright.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <string>

#include "tests/support/program_session.h"
#include "tests/support/xorg_display.h"

namespace {

using e2e::Pause;

TEST(OnARealScreen, TheDesktopKeepsItsModeWhileTheAlbumRunsAndAfterItIsKilled) {
  if (!test_support::ProgramInstalled("xdotool")) GTEST_SKIP() << "needs xdotool";
  std::string why;
  auto screen = test_support::XorgDisplay::Start(1920, 1080, &why);
  ASSERT_TRUE(screen) << why;
  ASSERT_EQ(screen->Mode(), "1920x1080");

  for (const bool killed : {false, true}) {
    e2e::ProgramDirectory directory;
    directory.SkipFirstUseHelp();
    e2e::ProgramRun album(*screen, directory);
    ASSERT_EQ(screen->Run("xdotool search --sync --onlyvisible --name '^Gumleaf 5$' >/dev/null"), 0);
    // Keys go to the window under the pointer: there is no window manager.
    screen->MovePointer(960, 540);
    for (int look = 0; look < 5; ++look) {
      EXPECT_EQ(screen->Mode(), "1920x1080") << "while the album runs" << (killed ? " (to be killed)" : "");
      Pause(200);
    }
    screen->Key("Return");
    Pause(800);
    EXPECT_EQ(screen->Mode(), "1920x1080") << "on the sticker screen";
    if (killed) {
      kill(album.Pid(), SIGKILL);
      EXPECT_EQ(album.WaitForExit(3000), 128 + SIGKILL);
    } else {
      screen->Key("q");
      EXPECT_EQ(album.WaitForExit(5000), 0);
    }
    Pause(300);
    EXPECT_EQ(screen->Mode(), "1920x1080") << (killed ? "after the album was killed" : "after the album ended");
  }
}

}  // namespace
