// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog on the headless display: keys and clicks choose the
// destination and the orientation; Print and Cancel end it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/backend/headless/headless.h"
#include "platform/common/ui_language.h"
#include "platform/print/print_dialog.h"
#include "tests/support/layer_fixture.h"
#include "tests/support/print_environment.h"

namespace {

using platform::print::Destination;
using platform::print::DialogOutcome;
using platform::print::PrintChoice;
using print_test::Field;

// Fixture for tests of a call that returns only when the dialog ends. A test stores its input in
// atIdle first, then calls RunPrintDialog or PrintDlgA, and the owner window's handler plays that
// input once the dialog idles.
class PrintDialog : public layer_test::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    main = CreateMain();
    ASSERT_NE(main, nullptr);
    // A modal dialog sends its owner WM_ENTERIDLE when its message queue is empty, with the
    // dialog's own handle in lParam. That is the moment when the dialog can take input.
    layer_test::handlers[main] = [this](HWND, UINT message, WPARAM, LPARAM lParam, bool&) -> LRESULT {
      if (message == WM_ENTERIDLE && atIdle) {
        // The action is taken out and the member cleared before it runs, so a later idle message
        // from the same dialog can't play the input twice.
        auto act = std::move(atIdle);
        atIdle = nullptr;
        // Sampled while the dialog is up, because the owner is expected to be enabled again by the
        // time the call returns.
        ownerDisabled = !IsWindowEnabled(main);
        act(reinterpret_cast<HWND>(lParam));
      }
      return 0;
    };
    Pump();
  }
  void TearDown() override {
    if (IsWindow(main)) DestroyWindow(main);
    Pump();
    // The stored handler captures this fixture, so it must not outlive the test. It goes last,
    // after the window's destruction messages have been pumped.
    layer_test::handlers.clear();
  }
  static void Key(UINT vk) {
    platform::headless::PressKey(vk, true);
    platform::headless::PressKey(vk, false);
  }

  HWND main{nullptr};
  std::function<void(HWND)> atIdle;
  bool ownerDisabled{false};
  std::vector<Destination> destinations{
      {"Office", "Office laser", false, false},
      {"Kitchen", "Kitchen inkjet", false, true},
      {"Save as PDF", "Save as PDF", true, false},
  };
};

TEST_F(PrintDialog, KeysChooseDestinationAndOrientationWhereverTheFocusIs) {
  // Each case starts at row 1 in landscape. Down three times goes 1, 2, 2, 2, since the list stops
  // at its end, and Up twice goes 1, 0, 0. After Esc the expected row is still 1 although Down had
  // moved to 2: cancelling leaves the caller's choice as it was.
  struct Case {
    const char* keys;
    std::vector<UINT> press;
    DialogOutcome outcome;
    size_t destination;
    short orientation;
  } cases[] = {
      {"Enter", {VK_RETURN}, DialogOutcome::Print, 1, DMORIENT_LANDSCAPE},
      {"Down, Enter", {VK_DOWN, VK_RETURN}, DialogOutcome::Print, 2, DMORIENT_LANDSCAPE},
      {"Down past the end", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, DialogOutcome::Print, 2, DMORIENT_LANDSCAPE},
      {"Up, Up, Left, Enter", {VK_UP, VK_UP, VK_LEFT, VK_RETURN}, DialogOutcome::Print, 0, DMORIENT_PORTRAIT},
      {"Tab to a button, Up, Enter", {VK_TAB, VK_TAB, VK_UP, VK_RETURN}, DialogOutcome::Print, 0, DMORIENT_LANDSCAPE},
      {"Down, Esc", {VK_DOWN, VK_ESCAPE}, DialogOutcome::Cancelled, 1, DMORIENT_LANDSCAPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PrintChoice choice{1, DMORIENT_LANDSCAPE};
    ownerDisabled = false;
    // Capturing by reference is enough, because the action runs inside RunPrintDialog while the
    // case and the choice are still in scope.
    atIdle = [&](HWND) {
      for (UINT vk : c.press) Key(vk);
    };
    EXPECT_EQ(RunPrintDialog(main, destinations, choice), c.outcome);
    EXPECT_EQ(choice.destination, c.destination);
    EXPECT_EQ(choice.orientation, c.orientation);
    EXPECT_TRUE(ownerDisabled) << "modal to its owner";
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
    // Handles messages left over from the closed dialog before the next case opens another.
    Pump();
  }
}

TEST_F(PrintDialog, ClicksOnARowAndOnPortraitThenPrint) {
  PrintChoice choice{1, DMORIENT_LANDSCAPE};
  atIdle = [&](HWND dialog) {
    // Offsets are relative to the control; its window rectangle turns them into the screen
    // position that the mouse needs.
    auto click = [](HWND control, int x, int y) {
      RECT r;
      GetWindowRect(control, &r);
      platform::headless::MoveMouse(r.left + x, r.top + y);
      platform::headless::PressButton(platform::backend::MouseButton::Left, true);
      platform::headless::PressButton(platform::backend::MouseButton::Left, false);
    };
    // Rows are 30 pixels high below a 2 pixel edge, so y = 2 + 60 + 15 = 77 is the middle of the
    // row with index 2.
    click(GetDlgItem(dialog, 100), 40, 2 + 30 * 2 + 15);  // the third row
    click(GetDlgItem(dialog, 101), 20, 20);               // Portrait
    click(GetDlgItem(dialog, IDOK), 20, 10);
  };
  EXPECT_EQ(RunPrintDialog(main, destinations, choice), DialogOutcome::Print);
  EXPECT_EQ(choice.destination, 2u);
  EXPECT_EQ(choice.orientation, DMORIENT_PORTRAIT);
}

// A right-to-left language (the Arabic run of this test, see CMakeLists.txt)
// mirrors the dialog, and Left and Right with it; any other keeps it as drawn.
TEST_F(PrintDialog, ARightToLeftLanguageMirrorsTheLayoutAndTheArrows) {
  const bool mirrored = platform::UiLanguageIsRightToLeft();
  PrintChoice choice{0, DMORIENT_LANDSCAPE};
  // The rectangles are copied out while the dialog is open, as its controls no longer exist once
  // the call returns.
  RECT portrait{}, landscape{}, print{}, cancel{}, dialogRect{};
  atIdle = [&](HWND dialog) {
    GetWindowRect(dialog, &dialogRect);
    GetWindowRect(GetDlgItem(dialog, 101), &portrait);
    GetWindowRect(GetDlgItem(dialog, 102), &landscape);
    GetWindowRect(GetDlgItem(dialog, IDOK), &print);
    GetWindowRect(GetDlgItem(dialog, IDCANCEL), &cancel);
    // Landscape is preset. Drawn left to right it is already the right-hand button, so Right
    // changes nothing; mirrored, Portrait stands on the right and gets chosen.
    Key(VK_RIGHT);
    Key(VK_RETURN);
  };
  ASSERT_EQ(RunPrintDialog(main, destinations, choice), DialogOutcome::Print);
  EXPECT_EQ(portrait.left > landscape.left, mirrored);
  EXPECT_EQ(print.left > cancel.left, mirrored);
  // The same margins from the other side.
  EXPECT_EQ(mirrored ? dialogRect.right - portrait.right : portrait.left - dialogRect.left, 16);
  EXPECT_EQ(mirrored ? print.left - dialogRect.left : dialogRect.right - cancel.right, 16);
  EXPECT_EQ(choice.orientation, mirrored ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE) << "Right chooses the right button";
}

TEST_F(PrintDialog, PrintDlgACancelledGivesNothingAndPrintGivesTheChosenDc) {
  if (print_test::CupsServerExpected()) GTEST_SKIP() << "needs CUPS absent";
  PRINTDLGA pd{};
  pd.lStructSize = PRINTDLGA_WIN32_SIZE;
  pd.hwndOwner = main;
  // Without PD_RETURNDEFAULT the call shows the dialog, so each call below needs an action in
  // atIdle to end it.
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
  atIdle = [](HWND) { Key(VK_ESCAPE); };
  EXPECT_FALSE(PrintDlgA(&pd));
  // Both a cancel and a failure return FALSE; only an extended error of zero marks the cancel.
  EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled by the user";
  EXPECT_EQ(Field(pd.hDC), nullptr);

  // The preset from the caller's landscape device mode reaches the DC.
  HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  auto* fields = static_cast<DEVMODEA*>(GlobalLock(mode));
  fields->dmSize = sizeof(DEVMODEA);
  // dmFields says which members of a device mode count, so the orientation below needs this bit to
  // be taken up.
  fields->dmFields = DM_ORIENTATION;
  fields->dmOrientation = DMORIENT_LANDSCAPE;
  GlobalUnlock(mode);
  pd.hDevMode = mode;
  atIdle = [](HWND) { Key(VK_RETURN); };
  ASSERT_TRUE(PrintDlgA(&pd));
  ASSERT_NE(Field(pd.hDC), nullptr);
  EXPECT_EQ(Field(pd.hDevMode), mode) << "the caller's block is updated in place";
  EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
  const auto* names = static_cast<const char*>(GlobalLock(pd.hDevNames));
  // The offsets in DEVNAMES count characters from the start of the block itself, hence the
  // addition to the block's own address.
  EXPECT_STREQ(names + reinterpret_cast<const DEVNAMES*>(names)->wDeviceOffset, "Save as PDF");
  GlobalUnlock(pd.hDevNames);
  // The DC and both global blocks belong to the caller after a successful call.
  DeleteDC(pd.hDC);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

}  // namespace
