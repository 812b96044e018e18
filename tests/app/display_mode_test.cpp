// The switch to exclusive full screen at the program's size and back, and
// its failures, which are only logged.
#include "graphics/display_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "settings/log.h"

namespace {

namespace fs = std::filesystem;

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

class DisplayMode : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::headless::Use());
    folder = fs::temp_directory_path() / ("gumleaf-display-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(folder);
    previous = fs::current_path();
    // Log() looks for log.txt in this folder, so the folder becomes current before logging is
    // switched on.
    fs::current_path(folder);
    loggingEnabled = true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "DisplayModeTestWindow";
    // The result is not checked: nothing unregisters the class, so a later test in the same
    // process finds the name already taken.
    RegisterClassExA(&wc);
    window = CreateWindowExA(0, "DisplayModeTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                             nullptr, nullptr, nullptr);
  }
  // Logging stops and the old directory is current again before the folder is deleted, so nothing
  // still works in it.
  void TearDown() override {
    DestroyWindow(window);
    loggingEnabled = false;
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  // A log.txt that was never made reads as an empty string, so comparing with "" also covers a run
  // that logged nothing.
  std::string Log() const {
    std::ifstream in(folder / "log.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Asks the driver instead of CDisplayMode, so the tests see the real effect on the screen and
  // not just a return value.
  static bool FullScreen() { return platform::backend::CurrentDriver().IsFullscreen(); }

  fs::path folder;
  fs::path previous;
  HWND window{nullptr};
};

TEST_F(DisplayMode, SwitchesToFullScreenAndBack) {
  CDisplayMode display;
  EXPECT_EQ(display.RestoreMode(), 0) << "nothing to restore yet";
  // Success is 1 here, while RestoreMode gives 0 even when it has a mode to undo.
  EXPECT_EQ(display.SetFullScreenMode(window, 1024, 768), 1);
  EXPECT_TRUE(FullScreen());
  EXPECT_EQ(display.RestoreMode(), 0);
  EXPECT_FALSE(FullScreen());
  EXPECT_FALSE(display.HoldsDisplay());
  EXPECT_EQ(Log(), "");
}

TEST_F(DisplayMode, AModeTheDisplayCannotTakeIsLoggedAndStillRestoredAtTheEnd) {
  CDisplayMode display;
  EXPECT_EQ(display.SetFullScreenMode(window, 800, 600), 0);
  EXPECT_FALSE(FullScreen());
  EXPECT_NE(Log().find("SetDisplayMode Failed"), std::string::npos);
  // The failed call has already taken the display by the time the size is refused, so a caller
  // must still call RestoreMode after a 0.
  EXPECT_TRUE(display.HoldsDisplay());
  EXPECT_EQ(display.RestoreMode(), 0);
  EXPECT_FALSE(display.HoldsDisplay());
}

TEST_F(DisplayMode, OnlyATopLevelWindowMayHaveTheDisplay) {
  HWND child = CreateWindowExA(0, "DisplayModeTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, nullptr,
                               nullptr, nullptr);
  CDisplayMode display;
  // The size is the one that works for the top-level window, so only the child style can cause the
  // 0. It fails at the cooperative level, a different step from a refused size.
  EXPECT_EQ(display.SetFullScreenMode(child, 1024, 768), 0);
  EXPECT_NE(Log().find("SetCooperativeLevel Failed"), std::string::npos);
  EXPECT_FALSE(FullScreen());
  display.RestoreMode();
}

}  // namespace
