// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/bitmap_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/win32.h"
#include "settings/dialog_template.h"
#include "test_pictures.h"

namespace {

// Runs ShowBitmapDialog on the headless backend and checks its place, its pixels and its result.
// The call returns only once the dialog is closed, so a test queues its input and checks in
// idleSteps beforehand. While the dialog waits, its owner gets WM_ENTERIDLE and OwnerProc runs one
// step each time; the last step has to close the dialog or the call would not return.
// RecordingDialogProc notes where the dialog and its button lie, which the mouse helpers need.
constexpr uint32_t kOwnerColour = 0x000000;
using test_pictures::kBackground;
using test_pictures::kButtonDown;
using test_pictures::kButtonUp;
using test_pictures::kFrame;
using test_pictures::kSpot;

// The owner sees the dialog's idle moments (WM_ENTERIDLE): each one runs the
// next step of the test, while the dialog is showing.
std::vector<std::function<void()>> idleSteps;
// Also tells afterwards how many steps ran, and so whether anything waited for input at all.
size_t nextIdleStep = 0;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && nextIdleStep < idleSteps.size()) {
    // The index moves on before the step runs, so an idle message that arrives during a step can't
    // start the same step again.
    idleSteps[nextIdleStep++]();
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

RECT dialogRect, buttonRect;

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The real procedure goes first, so that the rectangles are measured after it has set the dialog
  // up.
  INT_PTR result = BitmapDialogProc(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    GetWindowRect(dialog, &dialogRect);
    GetWindowRect(GetDlgItem(dialog, IDOK), &buttonRect);
  }
  return result;
}

class BitmapDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::headless::Use());
    test_pictures::Register();
    FillDialogTemplateTable();
    // A window class stays registered for the whole process and a second registration under the
    // same name fails, so only the first test does it.
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXA wcx{};
      wcx.cbSize = sizeof wcx;
      wcx.lpfnWndProc = OwnerProc;
      wcx.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      wcx.lpszClassName = "BitmapDialogOwner";
      ASSERT_NE(RegisterClassExA(&wcx), 0);
      registered = true;
    }
    // At (0, 0) with 1024 x 768 the screen and window coordinates agree, and a dialog 360 wide and
    // high is centred at (1024 - 360) / 2 = 332 and (768 - 360) / 2 = 204.
    m_main = CreateWindowExA(0, "BitmapDialogOwner", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(m_main, nullptr);
    // These variables are shared by all tests in the file, so each test starts them afresh.
    idleSteps.clear();
    nextIdleStep = 0;
    dialogRect = buttonRect = RECT{};
  }
  void TearDown() override { DestroyWindow(m_main); }

  // The mask drops the top byte and leaves the colour alone.
  static uint32_t Shown(int x, int y) { return platform::headless::PresentedPixel(x, y) & 0xFFFFFF; }
  static void Key(UINT key) {
    platform::headless::PressKey(key, true);
    platform::headless::PressKey(key, false);
  }
  // Works only after RecordingDialogProc has filled buttonRect, so it belongs in an idle step.
  static void MouseOnButton(bool down) {
    platform::headless::MoveMouse(buttonRect.left + 20, buttonRect.top + 20);
    platform::headless::PressButton(platform::backend::MouseButton::Left, down);
  }

  HWND m_main{nullptr};
};

TEST_F(BitmapDialogTest, CentredPictureWithItsButtonClosedByOkEnterOrEsc) {
  struct Case {
    const char* how;
    std::function<void()> close;
    // 1 is IDOK and 2 is IDCANCEL.
    int32_t result;
  };
  const Case cases[] = {
      {"Enter", [] { Key(VK_RETURN); }, 1},
      {"Esc", [] { Key(VK_ESCAPE); }, 2},
      {"OK button",
       [] {
         MouseOnButton(true);
         MouseOnButton(false);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Samples each edge from both sides. The dialog ends at 332 + 360 - 1 = 691, and the button
    // runs from 332 + 114 = 446 to 446 + 128 - 1 = 573. Closing comes last, while the pixels have
    // already been read.
    idleSteps = {[&] {
      EXPECT_EQ(Shown(332, 204), kFrame);
      EXPECT_EQ(Shown(691, 563), kFrame);
      EXPECT_EQ(Shown(331, 204), kOwnerColour);
      EXPECT_EQ(Shown(692, 563), kOwnerColour);
      EXPECT_EQ(Shown(352, 224), kBackground);
      EXPECT_EQ(Shown(446, 500), kButtonUp);
      EXPECT_EQ(Shown(573, 549), kButtonUp);
      EXPECT_EQ(Shown(445, 500), kSpot);
      EXPECT_EQ(Shown(574, 549), kSpot);
      c.close();
    }};
    // SetUp runs once for the test and not for each case.
    nextIdleStep = 0;
    static const char name[] = "NewStkrDialogBkg";
    EXPECT_EQ(ShowBitmapDialog(m_main, 0, RecordingDialogProc, name), c.result);
    EXPECT_EQ(nextIdleStep, 1u);
    EXPECT_EQ(DialogBackgroundName, name);
    EXPECT_EQ(dialogRect.left, 332);
    EXPECT_EQ(dialogRect.top, 204);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 360);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 360);
    EXPECT_EQ(buttonRect.left - dialogRect.left, 114);
    EXPECT_EQ(buttonRect.top - dialogRect.top, 296);
    EXPECT_EQ(buttonRect.right - buttonRect.left, 128);
    EXPECT_EQ(buttonRect.bottom - buttonRect.top, 50);
    // The owner is disabled while a modal dialog shows and has to take input again afterwards.
    EXPECT_TRUE(IsWindowEnabled(m_main));
  }
}

TEST_F(BitmapDialogTest, PressedButtonShowsTheDarkerPictureUntilReleased) {
  // Three separate idle moments, so that the dialog can handle the mouse and repaint before the
  // next step looks at the button.
  idleSteps = {
      [] { MouseOnButton(true); },
      [] {
        EXPECT_EQ(Shown(buttonRect.left + 60, buttonRect.top + 25), kButtonDown);
        platform::headless::MoveMouse(buttonRect.left - 30, buttonRect.top - 30);  // off the button: no click
      },
      [] {
        EXPECT_EQ(Shown(buttonRect.left + 60, buttonRect.top + 25), kButtonUp);
        platform::headless::PressButton(platform::backend::MouseButton::Left, false);
        Key(VK_ESCAPE);
      },
  };
  // The result 2 comes from Esc; had the release beside the button counted as a click, it would be
  // 1.
  EXPECT_EQ(ShowBitmapDialog(m_main, 0, RecordingDialogProc, "NewStkrDialogBkg"), 2);
  EXPECT_EQ(nextIdleStep, 3u);
}

TEST_F(BitmapDialogTest, AMissingBackgroundStillClosesWithOk) {
  idleSteps = {[] { Key(VK_RETURN); }};
  EXPECT_EQ(ShowBitmapDialog(m_main, 0, BitmapDialogProc, "NoSuchDialogBkg"), 1);
}

// No template (here: one that doesn't exist): a message box instead, result 0.
TEST_F(BitmapDialogTest, NoTemplateShowsTheErrorBoxAndGivesZero) {
  // The message box is modal too, so the same idle step closes it with Enter.
  idleSteps = {[] { Key(VK_RETURN); }};
  EXPECT_EQ(ShowBitmapDialog(m_main, 1, RecordingDialogProc, "NewStkrDialogBkg"), 0);
  EXPECT_EQ(nextIdleStep, 1u) << "no message box";
  // The rectangle is filled on WM_INITDIALOG, so a 0 means that the dialog procedure never got
  // that message.
  EXPECT_EQ(dialogRect.right, 0) << "a dialog was made after all";
}

TEST_F(BitmapDialogTest, APageWindowOwnerGivesWayToTheMainWindow) {
  // Has the same class as the main window, so OwnerProc would run the step whichever of the two
  // gets the idle message.
  HWND page = CreateWindowExA(0, "BitmapDialogOwner", nullptr, WS_CHILD | WS_VISIBLE, 90, 90, 844, 588, m_main,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  idleSteps = {[] { Key(VK_RETURN); }};
  EXPECT_EQ(ShowBitmapDialog(page, 0, RecordingDialogProc, "NewStkrDialogBkg"), 1);
  EXPECT_EQ(dialogRect.left, 332);
  EXPECT_EQ(dialogRect.top, 204);
}

}  // namespace
