// SPDX-License-Identifier: GPL-3.0-or-later
// The switch to exclusive full screen at the program's size and back, and
// its failures, which are only logged.
#include "graphics/display_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "settings/log.h"
#include "tests/program/app/plain_window.h"
#include "tests/support/album_directory.h"

namespace {

// Each test gives its own CDisplayMode a new plain window and checks the result from three sides:
// the return value, the backend driver's full screen state and the logged lines.
class DisplayMode : public LoggedAlbumDirTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only leaves that function; the macro makes this one return
    // too, before a window is created.
    ASSERT_NO_FATAL_FAILURE(LoggedAlbumDirTest::SetUp());
    window = CreatePlainMainWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    LoggedAlbumDirTest::TearDown();
  }
  static bool FullScreen() { return platform::backend::CurrentDriver().IsFullscreen(); }

  HWND window{nullptr};
};

TEST_F(DisplayMode, SwitchesToFullScreenAndBack) {
  CDisplayMode display;
  EXPECT_EQ(display.RestoreMode(), 0) << "nothing to restore yet";
  EXPECT_EQ(display.SetFullScreenMode(window, 1024, 768), 1);
  EXPECT_TRUE(FullScreen());
  // The same 0 came back when there was nothing to restore, so the driver's state has to show that
  // the switch was undone.
  EXPECT_EQ(display.RestoreMode(), 0);
  EXPECT_FALSE(FullScreen());
  EXPECT_FALSE(display.HoldsDisplay());
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});
}

TEST_F(DisplayMode, AModeTheDisplayCannotTakeIsLoggedAndStillRestoredAtTheEnd) {
  CDisplayMode display;
  EXPECT_EQ(display.SetFullScreenMode(window, 800, 600), 0);
  EXPECT_FALSE(FullScreen());
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"SetDisplayMode Failed"});
  // A failed mode change still leaves the display held, so RestoreMode is needed after a 0 as
  // well.
  EXPECT_TRUE(display.HoldsDisplay());
  EXPECT_EQ(display.RestoreMode(), 0);
  EXPECT_FALSE(display.HoldsDisplay());
}

TEST_F(DisplayMode, OnlyATopLevelWindowMayHaveTheDisplay) {
  // DestroyWindow on the parent in TearDown destroys this child too.
  HWND child = CreatePlainWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window);
  CDisplayMode display;
  EXPECT_EQ(display.SetFullScreenMode(child, 1024, 768), 0);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"SetCooperativeLevel Failed"});
  EXPECT_FALSE(FullScreen());
  display.RestoreMode();
}

}  // namespace
