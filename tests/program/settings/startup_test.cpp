// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up steps and the first-use help, with the real dialogs and
// message box on the headless display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/win32.h"
#include "settings/dialog_template.h"
#include "settings/file_catalogue.h"
#include "settings/first_use_help.h"
#include "settings/initialization.h"
#include "settings/startup_files.h"
#include "tests/support/album_directory.h"

namespace fs = std::filesystem;

namespace {

// Runs the start-up file steps and the first-use help with real modal boxes and nobody at the
// keyboard. Each test owns a main window whose procedure is told when a box it owns falls idle; it
// presses Enter the first time and counts the calls in idleCalls. The count therefore also shows
// whether a box appeared at all. SetUp selects the headless display before it creates the window,
// and resets the count for each test.
int idleCalls = 0;

// Counts the idle moments of a modal loop it owns and closes it with Enter.
LRESULT CALLBACK ClosingOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE) {
    // Enter is pressed at the first idle moment only. The count must be 0 before a box is due to
    // open, or nobody closes it and its modal loop keeps waiting.
    if (idleCalls++ == 0) {
      platform::headless::PressKey(VK_RETURN, true);
      platform::headless::PressKey(VK_RETURN, false);
    }
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class StartupTest : public AlbumDirTest {
 protected:
  void SetUp() override {
    AlbumDirTest::SetUp();
    ASSERT_TRUE(platform::headless::Use());
    FillDialogTemplateTable();
    // A window class stays registered for the whole process and registering the name again fails,
    // so this is done once for all tests, while the window is made anew each time.
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXA wcx{};
      wcx.cbSize = sizeof wcx;
      wcx.lpfnWndProc = ClosingOwnerProc;
      wcx.lpszClassName = "StartupOwner";
      ASSERT_NE(RegisterClassExA(&wcx), 0);
      registered = true;
    }
    m_main = CreateWindowExA(0, "StartupOwner", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(m_main, nullptr);
    idleCalls = 0;
    // Emptied so that the start-up steps have to fill it in themselves.
    ApplicationDirectory.clear();
  }
  void TearDown() override {
    DestroyWindow(m_main);
    AlbumDirTest::TearDown();
  }
  void MakeAllDataFiles() {
    fs::create_directory("data5");
    for (const RequiredFiles& required : StartupCheckOrder)
      for (const char* name : required.names) MakeFile(ToHostPath(std::string{"."} + name), "");
  }

  HWND m_main{nullptr};
};

TEST_F(StartupTest, AllFilesPresentMakesTheSaveFolderAndShowsNothing) {
  MakeAllDataFiles();
  loggingEnabled = true;
  EXPECT_TRUE(RunStartupFileSteps(m_main));
  loggingEnabled = false;
  EXPECT_EQ(idleCalls, 0);
  EXPECT_TRUE(fs::is_directory("save5"));
  EXPECT_EQ(ApplicationDirectory, m_dir.string());
  // The order of the messages pins the order of the steps: first the save folder, then the
  // program's directory, last the check for missing files.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"WM_Create", "CFileManager::CheckForAndCreateDirectory save5",
                                                  "WM_Create ", "WM_Create " + m_dir.string(),
                                                  "CCheckFile CheckMissingFiles."}));
}

TEST_F(StartupTest, ASaveFolderThatIsAPlainFileIsLeftAlone) {
  MakeAllDataFiles();
  MakeFile("save5", "not a folder");
  // The steps still succeed, so a save folder that can't be made does not keep the program from
  // starting.
  EXPECT_TRUE(RunStartupFileSteps(m_main));
  EXPECT_EQ(Contents("save5"), "not a folder");
}

TEST_F(StartupTest, AMissingFileIsReportedAndStopsTheStart) {
  MakeAllDataFiles();
  // This picture is the last of the twelve checks, so all the others must pass before the box
  // comes up.
  fs::remove("data5/b0013.dat");
  EXPECT_FALSE(RunStartupFileSteps(m_main));
  // At least one, not exactly one, because a box can fall idle again before the Enter closes it.
  EXPECT_GE(idleCalls, 1) << "the message box was never shown";
  // A modal box disables its owner while it is open; left that way, the main window would take no
  // input.
  EXPECT_TRUE(IsWindowEnabled(m_main));
}

TEST_F(StartupTest, FirstUseHelpShowsWhileItsFlagIsSetThenNeverAgain) {
  // With no options file yet, this sets all four flags to 1 and writes the file that the help
  // later updates.
  CInitialization{m_dir.string()};
  // Not 1, to show that a flag counts as set when it is anything but 0.
  ShowMoveHelp = 7;
  ShowFirstUseHelp(m_main, ShowMoveHelp, "MoveStkrDialogBkg");
  EXPECT_EQ(idleCalls, 1);
  EXPECT_EQ(ShowMoveHelp, 0);
  const std::string saved = Contents("options5.dta");
  ASSERT_EQ(saved.size(), 32u);
  // The flags start at byte 16, low byte first, with the move flag last. The explicit length of 16
  // is needed because the text contains zero bytes.
  EXPECT_EQ(saved.substr(16), std::string("\1\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0", 16));

  // The flag is now 0, so no box may open and the count stays at 1.
  ShowFirstUseHelp(m_main, ShowMoveHelp, "MoveStkrDialogBkg");
  EXPECT_EQ(idleCalls, 1);
}

}  // namespace
