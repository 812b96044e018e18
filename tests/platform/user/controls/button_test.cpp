// SPDX-License-Identifier: GPL-3.0-or-later
// The owner-drawn button: the exact WM_DRAWITEM notifications its parent gets,
// the click rules, and subclassing.
#include "controls_fixture.h"

using namespace controls_test;
using platform::backend::MouseButton;
namespace headless = platform::headless;

namespace {

// The button covers 100 to 159 on both axes of the screen. Input is pumped after each step, so
// every drawing can be assigned to one action.
TEST_F(ControlsTest, ClickDrawsFocusSelectTracksThePointerAndSendsClicked) {
  HWND button = CreateButton();
  ASSERT_NE(button, nullptr);
  Pump();
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_DRAWENTIRE, 0}}));
  EXPECT_EQ(lastItem.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(lastItem.CtlID, 1017u);
  EXPECT_EQ(lastItem.itemID, 0u);
  EXPECT_EQ(lastItem.hwndItem, button);
  EXPECT_NE(lastItem.hDC, nullptr);
  // The rectangle is in the button's own coordinates: its right edge is the width 60, not the
  // screen position 160.
  EXPECT_EQ(lastItem.rcItem.right, 60);
  EXPECT_EQ(lastItem.rcItem.bottom, 60);
  EXPECT_EQ(lastItem.itemData, 0u);
  ASSERT_EQ(GetFocus(), main);

  drawn.clear();
  headless::MoveMouse(110, 110);
  Pump();
  headless::PressButton(MouseButton::Left, true);
  Pump();
  EXPECT_EQ(GetCapture(), button);
  EXPECT_EQ(GetFocus(), button);
  headless::MoveMouse(200, 110);  // out
  Pump();
  headless::MoveMouse(210, 110);  // still out: drawn again, unchanged
  Pump();
  headless::MoveMouse(159, 159);  // in, on the last pixel
  Pump();
  headless::PressButton(MouseButton::Left, false);
  Pump();
  // In order: the press takes the focus and then draws selected; moving to 200 draws released, and
  // 210 does so again; 159 draws selected; the release draws released. That makes six drawings for
  // five inputs.
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_FOCUS, F}, {ODA_SELECT, S | F}, {ODA_SELECT, F}, {ODA_SELECT, F},
                                       {ODA_SELECT, S | F}, {ODA_SELECT, F}}));
  // The low word carries the control's id and the high word the notification code.
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(1017, BN_CLICKED)}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), button) << "the button keeps the focus until the parent takes it back";
  // Every drawing asks for the button colours first (so does the erase).
  std::vector<UINT> asked;
  for (const auto& r : layer_test::recorded)
    if (r.hwnd == main && (r.message == WM_CTLCOLORBTN || r.message == WM_DRAWITEM)) asked.push_back(r.message);
  // Only this direction is checked: a colour request without a drawing is allowed, since the erase
  // makes one too.
  for (size_t i = 0; i < asked.size(); ++i)
    if (asked[i] == WM_DRAWITEM) {
      EXPECT_TRUE(i > 0 && asked[i - 1] == WM_CTLCOLORBTN) << i;
    }

  drawn.clear();
  SetFocus(main);
  // Checked before the pump: SetFocus draws the lost focus at once, while the full drawing comes
  // only when messages are delivered.
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_FOCUS, 0}}));
  Pump();
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_FOCUS, 0}, {ODA_DRAWENTIRE, 0}}));
}

TEST_F(ControlsTest, ReleaseOutsideSendsNothingAndAFocusedButtonSkipsTheFocusDraw) {
  HWND button = CreateButton();
  Pump();
  SetFocus(button);
  Pump();
  // Drops the drawings of creation and of the focus change, so that only those of the mouse
  // remain.
  drawn.clear();
  headless::MoveMouse(130, 130);
  Pump();
  headless::PressButton(MouseButton::Left, true);
  Pump();
  headless::MoveMouse(160, 130);  // x = width: outside
  Pump();
  headless::PressButton(MouseButton::Left, false);
  Pump();
  // The press and the move out draw once each. The release outside adds nothing, because the
  // button is already shown as released.
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_SELECT, S | F}, {ODA_SELECT, F}}));
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(GetCapture(), nullptr);
  // Only the focus bit is left; the pushed bit went when the pointer moved out.
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_FOCUS);
}

TEST_F(ControlsTest, SetStateDrawsSelectEveryTimeChangedOrNot) {
  HWND button = CreateButton();
  Pump();
  drawn.clear();
  // The fourth message repeats TRUE and must draw again, so four messages give four drawings.
  for (WPARAM on : {TRUE, FALSE, TRUE, TRUE}) EXPECT_EQ(SendMessageA(button, BM_SETSTATE, on, 0), 0);
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_SELECT, S}, {ODA_SELECT, 0}, {ODA_SELECT, S}, {ODA_SELECT, S}}));
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_PUSHED);

  drawn.clear();
  ShowWindow(button, SW_HIDE);
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  EXPECT_TRUE(drawn.empty()) << "an invisible button draws nothing";
  EXPECT_EQ(SendMessageA(nullptr, BM_SETSTATE, TRUE, 0), 0);

  ShowWindow(button, SW_SHOW);
  EnableWindow(button, FALSE);
  // Cleared after showing and disabling, so that only the drawing of the next BM_SETSTATE is
  // compared.
  drawn.clear();
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_SELECT, S | ODS_DISABLED}}));
}

TEST_F(ControlsTest, SpaceOnTheFocusedButtonClicksIt) {
  HWND button = CreateButton();
  Pump();
  SetFocus(button);
  drawn.clear();
  headless::PressKey(VK_SPACE, true);
  Pump();
  // The key press captures the mouse as a button press does; the click is sent only when the key
  // is released.
  EXPECT_EQ(GetCapture(), button);
  headless::PressKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_SELECT, S | F}, {ODA_SELECT, F}}));
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(1017, BN_CLICKED)}));
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(commands.size(), 1u) << "Enter does nothing on a button outside a dialog";
}

// Both clicks hit the same point in quick succession, so the second press counts as a double
// click. It draws nothing and sends BN_DOUBLECLICKED in place of a second BN_CLICKED.
TEST_F(ControlsTest, SecondQuickClickIsOnlyADoubleClickNotification) {
  CreateButton();
  Pump();
  Click(120, 120);
  drawn.clear();
  Click(120, 120);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(1017, BN_CLICKED), MAKEWPARAM(1017, BN_DOUBLECLICKED)}));
}

// Subclass procedures that log their name and pass everything on.
std::vector<std::pair<char, UINT>> chain;
// What SetWindowLongA returned when each subclass was installed. The values are passed to
// CallWindowProcA as they are and never called directly.
LONG previousA = 0, previousB = 0;
LRESULT CALLBACK SubclassA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  chain.emplace_back('A', message);
  return CallWindowProcA(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(previousA)), hwnd, message, wParam, lParam);
}
LRESULT CALLBACK SubclassB(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  chain.emplace_back('B', message);
  if (message == WM_SETCURSOR) return 0;  // answered here, never reaches the control
  return CallWindowProcA(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(previousB)), hwnd, message, wParam, lParam);
}

// Runs the same steps on an owner-drawn button and on a plain child window. B is installed last
// and so sees each message first, then A, then the original procedure.
TEST_F(ControlsTest, SubclassChainsSeeTheControlsOwnMessagesAndComeOffInOrder) {
  HWND button = CreateButton();
  HWND plain = CreateChild(main, 300, 300, 50, 50, 7);
  Pump();
  for (HWND target : {button, plain}) {
    LONG original = GetWindowLongA(target, GWL_WNDPROC);
    previousA = SetWindowLongA(target, GWL_WNDPROC, SubclassA);
    EXPECT_EQ(previousA, original);
    previousB = SetWindowLongA(target, GWL_WNDPROC, SubclassB);
    // B replaced A, so the value it got back stands for A and not for the original procedure.
    EXPECT_NE(previousB, original);
    chain.clear();
    SendMessageA(target, WM_SETCURSOR, 0, 0);
    SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    if (target == button) {
      // The button's own BM_SETSTATE goes through both subclasses too.
      EXPECT_EQ(chain, (std::vector<std::pair<char, UINT>>{{'B', WM_SETCURSOR}, {'B', WM_LBUTTONDOWN},
                                                           {'A', WM_LBUTTONDOWN}, {'B', WM_SETFOCUS},
                                                           {'A', WM_SETFOCUS}, {'B', BM_SETSTATE},
                                                           {'A', BM_SETSTATE}}));
      // Ends the press begun above while the subclasses are still on, and causes the single
      // BN_CLICKED checked after the loop.
      SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    } else {
      EXPECT_EQ(chain, (std::vector<std::pair<char, UINT>>{{'B', WM_SETCURSOR}, {'B', WM_LBUTTONDOWN},
                                                           {'A', WM_LBUTTONDOWN}}));
    }
    // The subclasses come off in reverse order. Each SetWindowLongA must return the procedure it
    // replaces: first B's value, then the same value for A that B was given when it was installed.
    LONG tokenB = GetWindowLongA(target, GWL_WNDPROC);
    EXPECT_EQ(SetWindowLongA(target, GWL_WNDPROC, previousB), tokenB);
    EXPECT_EQ(SetWindowLongA(target, GWL_WNDPROC, previousA), previousB);
    EXPECT_EQ(GetWindowLongA(target, GWL_WNDPROC), original);
    chain.clear();
    SendMessageA(target, WM_SETCURSOR, 0, 0);
    EXPECT_TRUE(chain.empty());
  }
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(1017, BN_CLICKED)}));
}

TEST_F(ControlsTest, OwnerDrawEraseFillsWithTheParentsButtonBrush) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  auto base = layer_test::handlers[main];
  // Wraps the fixture's handler and answers only the colour request itself; other messages go on
  // to base, so drawings are still recorded. Both captures are copies, because the handler runs
  // after this statement and replaces the entry base came from.
  layer_test::handlers[main] = [base, red](HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) -> LRESULT {
    if (m == WM_CTLCOLORBTN) {
      handled = true;
      return reinterpret_cast<LRESULT>(red);
    }
    return base(h, m, w, l, handled);
  };
  CreateButton(400, 400, 40, 40);
  Pump();
  Sleep(0);
  // The fixture's WM_DRAWITEM handler paints nothing, so the erased background stays visible.
  // Pixels read as 0xRRGGBB, whereas a COLORREF keeps red in its lowest byte.
  EXPECT_EQ(headless::PresentedPixel(420, 420), 0xFF0000u);
  EXPECT_EQ(headless::PresentedPixel(399, 420), 0x808080u) << "nothing outside the button";
  // The window goes first, since its handler hands out the brush for as long as the button can ask
  // for it.
  DestroyWindow(main);
  DeleteObject(red);
}

TEST_F(ControlsTest, DefaultControlColoursAreBlackOnTheButtonFace) {
  HDC dc = CreateCompatibleDC(nullptr);
  const UINT messages[] = {WM_CTLCOLORMSGBOX, WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_CTLCOLORSTATIC};
  for (UINT message : messages) {
    SCOPED_TRACE(message);
    // Sets colours that differ from the expected ones before each message, so the checks below
    // prove that DefWindowProcA changed both.
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    LRESULT brush = DefWindowProcA(main, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(main));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(192, 192, 192));
  }
  DeleteDC(dc);

  // A parent that leaves the colours to the default: the button face behind the drawing.
  CreateButton(400, 400, 40, 40);
  Pump();
  Sleep(0);
  // The fixture leaves WM_CTLCOLORBTN unhandled, so the default brush fills the button: 192 is
  // 0xC0.
  EXPECT_EQ(headless::PresentedPixel(420, 420), 0xC0C0C0u);
}

}  // namespace
