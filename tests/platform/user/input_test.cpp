// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse and keyboard input on the headless driver: targets, coordinates,
// WM_SETCURSOR, capture, leave tracking, double clicks, confinement, keys, the
// desktop's close and the session's end.
#include <unistd.h>

#include <cstdio>

#include "tests/support/layer_fixture.h"

using namespace layer_test;
using platform::backend::MouseButton;
namespace headless = platform::headless;

namespace {

// Puts a child page at 90, 90 in the main window, so that client coordinates of the two differ by
// 90 on both axes; many numbers below follow from that. The messages of creation are pumped and
// dropped, and a test starts with an empty record.
class InputTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    main = CreateMain();
    page = CreateChild(main, 90, 90, 844, 588, 5);
    Pump();
    recorded.clear();
  }
  HWND main{};
  HWND page{};
};

// The mouse messages as the windows received them; a child's WM_SETCURSOR that
// DefWindowProcA hands on to the parent is left out.
std::vector<std::pair<HWND, UINT>> MouseOrder() {
  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& r : recorded) {
    // In a forwarded WM_SETCURSOR wParam still names the child while the receiver is the parent,
    // so the two handles differ.
    if (r.message == WM_SETCURSOR && reinterpret_cast<HWND>(r.wParam) != r.hwnd) continue;
    // A parent is also notified when a child is created; that is no mouse input.
    if (r.message == WM_PARENTNOTIFY && LOWORD(r.wParam) == WM_CREATE) continue;
    if (r.message == WM_SETCURSOR || (r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST) ||
        r.message == WM_PARENTNOTIFY || r.message == WM_CAPTURECHANGED)
      order.emplace_back(r.hwnd, r.message);
  }
  return order;
}

// The pointer at 100, 120 is 10, 30 in the page, whose corner lies at 90, 90. WM_SETCURSOR is sent
// while the mouse message is being taken from the queue, so it is recorded before the message is
// dispatched.
TEST_F(InputTest, MouseGoesToTheWindowUnderThePointerAfterWmSetCursor) {
  headless::MoveMouse(100, 120);
  Pump();
  ASSERT_EQ(MouseOrder(), (std::vector<std::pair<HWND, UINT>>{{page, WM_SETCURSOR}, {page, WM_MOUSEMOVE}}));
  auto setCursor = Only(WM_SETCURSOR)[0];
  EXPECT_EQ(reinterpret_cast<HWND>(setCursor.wParam), page);
  // The low word holds the hit-test code, the high word the mouse message that caused the
  // question.
  EXPECT_EQ(LOWORD(setCursor.lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(setCursor.lParam), WM_MOUSEMOVE);
  auto move = Only(WM_MOUSEMOVE)[0];
  EXPECT_EQ(GET_X_LPARAM(move.lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(move.lParam), 30);
  recorded.clear();
  headless::PressButton(MouseButton::Left, true);
  Pump();
  // The parent hears of the press first, in its own coordinates.
  EXPECT_EQ(MouseOrder(), (std::vector<std::pair<HWND, UINT>>{
                              {main, WM_PARENTNOTIFY}, {page, WM_SETCURSOR}, {page, WM_LBUTTONDOWN}}));
  auto notify = Only(WM_PARENTNOTIFY)[0];
  EXPECT_EQ(LOWORD(notify.wParam), WM_LBUTTONDOWN);
  // The parent's own coordinates give 100 here, where the page would see 10.
  EXPECT_EQ(GET_X_LPARAM(notify.lParam), 100);
  EXPECT_EQ(Only(WM_LBUTTONDOWN)[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  recorded.clear();
  headless::PressButton(MouseButton::Left, false);
  Pump();
  EXPECT_EQ(Only(WM_LBUTTONUP)[0].wParam, 0u) << "the released button is no longer held";
}

// The window with the capture gets the mouse wherever it is, in its own client coordinates, which
// turn negative to the left of it and above: 10 - 90 = -80 and 5 - 90 = -85.
TEST_F(InputTest, CaptureRoutesEverythingWithSignedCoordinatesAndNoSetCursor) {
  SetCapture(page);
  headless::MoveMouse(10, 5);  // over the main window, left of and above the page
  Pump();
  ASSERT_EQ(MouseOrder(), (std::vector<std::pair<HWND, UINT>>{{page, WM_MOUSEMOVE}}));
  LPARAM lParam = Only(WM_MOUSEMOVE)[0].lParam;
  EXPECT_EQ(GET_X_LPARAM(lParam), -80);
  EXPECT_EQ(GET_Y_LPARAM(lParam), -85);
  // 65536 - 80 = 65456. LOWORD drops the sign, which GET_X_LPARAM keeps.
  EXPECT_EQ(LOWORD(lParam), 65456) << "read as an unsigned word it is large";
  recorded.clear();
  HWND other = CreateChild(main, 0, 0, 50, 50, 6);
  // SetCapture returns the former holder, and that window learns from lParam who took the capture.
  EXPECT_EQ(SetCapture(other), page);
  EXPECT_EQ(MouseOrder(), (std::vector<std::pair<HWND, UINT>>{{page, WM_CAPTURECHANGED}}));
  EXPECT_EQ(reinterpret_cast<HWND>(Only(WM_CAPTURECHANGED)[0].lParam), other);
  recorded.clear();
  // The pointer still rests at 10, 5, inside the new child at 0, 0, so the synthetic move goes
  // there and not to the page.
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  Pump();
  // Releasing sends WM_CAPTURECHANGED and then one synthetic move to the window under the pointer.
  EXPECT_EQ(MouseOrder(), (std::vector<std::pair<HWND, UINT>>{
                              {other, WM_CAPTURECHANGED}, {other, WM_SETCURSOR}, {other, WM_MOUSEMOVE}}));
}

// Moves that nobody has taken yet merge into the latest, so only 120 - 90 = 30 arrives and the
// positions 100 and 110 are lost.
TEST_F(InputTest, MovesAreCoalescedAndPeekHasNoSideEffects) {
  headless::MoveMouse(100, 100);
  headless::MoveMouse(110, 100);
  headless::MoveMouse(120, 100);
  MSG msg;
  // A look without removal must not call into any window, since the same message is still to be
  // taken later.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_TRUE(recorded.empty()) << "no WM_SETCURSOR before removal";
  Pump();
  auto moves = Only(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 30);
}

// A disabled top-level window gets no mouse messages, but it still hears WM_SETCURSOR with
// HTERROR, so that it can react to the click.
TEST_F(InputTest, DisabledWindowGetsHtErrorAndNoClick) {
  EnableWindow(main, FALSE);
  headless::MoveMouse(20, 20);
  headless::PressButton(MouseButton::Left, true);
  Pump();
  EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
  auto setCursor = Only(WM_SETCURSOR);
  ASSERT_FALSE(setCursor.empty());
  // HTERROR is negative, so the low word must be read as a signed short before comparing.
  EXPECT_EQ(static_cast<short>(LOWORD(setCursor.back().lParam)), HTERROR);
  recorded.clear();
  headless::MoveMouse(200, 200);  // the page itself is enabled, but its top-level window is not
  Pump();
  EXPECT_TRUE(Only(WM_MOUSEMOVE).empty());
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  HWND button = CreateChild(main, 0, 0, 50, 50, 7, WS_CHILD | WS_VISIBLE, "RecorderDbl");
  Pump();
  headless::MoveMouse(10, 10);
  // The presses follow one another at once on one spot, within the double-click time. The third
  // does not pair with the second: after a double click the counting starts again, giving down,
  // double, down.
  for (int i = 0; i < 3; ++i) {
    headless::PressButton(MouseButton::Left, true);
    headless::PressButton(MouseButton::Left, false);
  }
  // The page's class did not ask for double clicks, so both presses arrive as plain ones.
  headless::MoveMouse(100, 100);
  for (int i = 0; i < 2; ++i) {
    headless::PressButton(MouseButton::Left, true);
    headless::PressButton(MouseButton::Left, false);
  }
  Pump();
  std::vector<UINT> buttonDowns, pageDowns;
  for (const Recorded& r : recorded) {
    if (r.message != WM_LBUTTONDOWN && r.message != WM_LBUTTONDBLCLK) continue;
    (r.hwnd == button ? buttonDowns : pageDowns).push_back(r.message);
  }
  EXPECT_EQ(buttonDowns, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
  EXPECT_EQ(pageDowns, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, LeaveTrackingIsOneShotAndFiresAtOnceWhenAlreadyOutside) {
  headless::MoveMouse(100, 100);
  Pump();
  TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, page, 1};
  EXPECT_TRUE(TrackMouseEvent(&tme));
  // TME_QUERY makes no request; it fills the structure with the pending one, which must name the
  // page.
  TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
  TrackMouseEvent(&query);
  EXPECT_EQ(query.hwndTrack, page);
  recorded.clear();
  // Leaves the page for the main window, which delivers the leave message and uses up the request.
  headless::MoveMouse(10, 10);
  Pump();
  EXPECT_EQ(Only(WM_MOUSELEAVE).size(), 1u);
  headless::MoveMouse(100, 100);
  headless::MoveMouse(10, 10);
  Pump();
  // The record was not cleared, so the count of 1 is still the earlier leave.
  EXPECT_EQ(Only(WM_MOUSELEAVE).size(), 1u) << "no second leave without a new request";
  recorded.clear();
  EXPECT_TRUE(TrackMouseEvent(&tme));  // pointer is over the main window, not the page
  Pump();
  EXPECT_EQ(Only(WM_MOUSELEAVE).size(), 1u);
  // A structure with a wrong size is refused, and the last error says why.
  TRACKMOUSEEVENT wrong{8, TME_LEAVE, page, 1};
  EXPECT_FALSE(TrackMouseEvent(&wrong));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The right and bottom edges of the rectangle lie outside it, so a pointer pushed to 2000, 2000
// stops at 933, 677, one short of 934, 678.
TEST_F(InputTest, ClipCursorConfinesAndIsSuspendedWhileInactive) {
  headless::MoveMouse(10, 10);
  Pump();
  RECT confine{90, 90, 934, 678};
  ClipCursor(&confine);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 90) << "moved inside at once";
  EXPECT_EQ(p.y, 90);
  headless::MoveMouse(2000, 2000);
  Pump();
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 933);
  EXPECT_EQ(p.y, 677);
  ASSERT_TRUE(headless::Confinement().has_value());
  // While another program has the focus the driver must not hold the pointer, but the rectangle is
  // remembered and comes back with the focus.
  headless::SetFocus(false);
  Pump();
  EXPECT_FALSE(headless::Confinement().has_value());
  headless::SetFocus(true);
  Pump();
  ASSERT_TRUE(headless::Confinement().has_value());
  EXPECT_EQ(headless::Confinement()->right, 934);
  ClipCursor(nullptr);
  EXPECT_FALSE(headless::Confinement().has_value());
  // The new position must show both in GetCursorPos and in the driver's own pointer, so one
  // coordinate is checked in each.
  SetCursorPos(5, 6);
  Pump();
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(headless::PointerPosition().y, 6);
}

TEST_F(InputTest, KeysGoToTheFocusWindowWithRepeatAndCharacters) {
  SetFocus(main);
  recorded.clear();
  headless::PressKey('C', true);
  // The last argument marks the press as auto-repeat, with no release in between.
  headless::PressKey('C', true, 0, true);
  headless::PressKey('C', false);
  headless::PressKey(VK_RETURN, true);
  headless::PressKey(VK_NEXT, true);
  Pump();
  auto downs = Only(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 4u);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('C'));
  // Bit 30 tells whether the key was already down: 0 for the first press, 1 for the repeat. The
  // low word is the repeat count.
  EXPECT_EQ((downs[0].lParam >> 30) & 1, 0);
  EXPECT_EQ((downs[1].lParam >> 30) & 1, 1) << "auto-repeat";
  EXPECT_EQ(downs[0].lParam & 0xFFFF, 1);
  auto ups = Only(WM_KEYUP);
  ASSERT_EQ(ups.size(), 1u);
  // A release sets both top bits, previously down and now going up, so the shift leaves 3. The
  // cast to an unsigned type keeps the sign from being copied down.
  EXPECT_EQ(static_cast<DWORD>(ups[0].lParam) >> 30, 3u);
  std::vector<WPARAM> chars;
  // Both presses of C count, in lower case because Shift is not held.
  for (const Recorded& r : Only(WM_CHAR)) chars.push_back(r.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'c', 'c', 0x0D})) << "Page Down makes no character";
  recorded.clear();
  headless::PressKey('C', true, platform::backend::kModShift);
  Pump();
  // WM_KEYDOWN carries the key's code with or without Shift; only the character changes, from c to
  // C.
  EXPECT_EQ(Only(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>('C'));
  EXPECT_EQ(Only(WM_CHAR)[0].wParam, static_cast<WPARAM>('C'));
}

// All keys are queued before the first is taken. GetKeyState must therefore answer for the message
// being handled and not for the latest input.
TEST_F(InputTest, GetKeyStateTellsTheModifiersOfTheKeyMessageLastTaken) {
  SetFocus(main);
  std::vector<unsigned> held;  // as backend modifier bits
  handlers[main] = [&](HWND, UINT message, WPARAM, LPARAM, bool&) -> LRESULT {
    // A key pressed with Alt arrives as WM_SYSKEYDOWN, so both messages are recorded.
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
      held.push_back((GetKeyState(VK_SHIFT) < 0 ? platform::backend::kModShift : 0u) |
                     (GetKeyState(VK_CONTROL) < 0 ? platform::backend::kModControl : 0u) |
                     (GetKeyState(VK_MENU) < 0 ? platform::backend::kModAlt : 0u));
    return 0;
  };
  const std::vector<unsigned> pressed{platform::backend::kModControl | platform::backend::kModShift, 0,
                                      platform::backend::kModAlt, platform::backend::kModCapsLock};
  for (unsigned modifiers : pressed) headless::PressKey('Q', true, modifiers);
  Pump();
  // Caps Lock is not among the three keys the handler asks about, so the last entry is 0.
  EXPECT_EQ(held, (std::vector<unsigned>{pressed[0], 0, platform::backend::kModAlt, 0}));
  EXPECT_EQ(GetKeyState('Q'), 0) << "only the modifier keys are known";
}

// Alt+F4 arrives as WM_SYSKEYDOWN, which the default handling turns into WM_SYSCOMMAND and that
// into WM_CLOSE. The desktop's request leads to WM_CLOSE as well.
TEST_F(InputTest, AltF4AndTheDesktopCloseRequestBothReachWmClose) {
  SetFocus(main);
  headless::PressKey(VK_F4, true, platform::backend::kModAlt);
  Pump();
  EXPECT_EQ(Only(WM_SYSKEYDOWN).size(), 1u);
  EXPECT_EQ(Only(WM_SYSCOMMAND).size(), 1u);
  EXPECT_EQ(Only(WM_CLOSE).size(), 1u);
  EXPECT_FALSE(IsWindow(main)) << "DefWindowProcA destroys on WM_CLOSE";
  HWND second = CreateMain();
  Pump();
  recorded.clear();
  // Claiming WM_CLOSE keeps DefWindowProcA from destroying this window, as it did the first.
  handlers[second] = [](HWND, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = message == WM_CLOSE;
    return 0;
  };
  headless::RequestClose();
  Pump();
  EXPECT_EQ(Only(WM_CLOSE).size(), 1u);
}

// A termination signal: no WM_CLOSE a window could refuse, and nothing of the
// program runs after WM_ENDSESSION.
TEST_F(InputTest, TheSessionsEndReachesEveryTopLevelWindowThenEndsTheProcessWithZero) {
  // In this style the child process starts the test program anew and runs this test up to the exit
  // statement, so the setup here runs there as well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HWND box = CreateWindowExA(0, "Recorder", "Box", WS_POPUP | WS_VISIBLE, 300, 300, 200, 100, main, nullptr,
                             nullptr, nullptr);
  Pump();
  // Makes a handler that reports under the window's name. The exit code tells the outcomes apart:
  // 3 if WM_CLOSE arrives, 4 if Pump returns, 0 if the layer ends the process itself.
  auto ending = [](const char* name) {
    return [name](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
      if (message == WM_CLOSE) _exit(3);
      if (message == WM_ENDSESSION) std::fprintf(stderr, "%s ends %s\n", name, wParam ? "TRUE" : "FALSE");
      handled = message == WM_ENDSESSION;
      return 0;
    };
  };
  handlers[main] = ending("main");
  handlers[box] = ending("box");
  // The pattern accepts both orders, since only the arrival at both windows matters.
  EXPECT_EXIT(
      {
        headless::EndSession();
        Pump();
        _exit(4);
      },
      ::testing::ExitedWithCode(0), "box ends TRUE\nmain ends TRUE|main ends TRUE\nbox ends TRUE");
}

TEST_F(InputTest, FocusChangesSendKillThenSetFocus) {
  SetFocus(main);
  recorded.clear();
  EXPECT_EQ(SetFocus(page), main);
  // Exactly two messages, the loss before the gain; wParam of the first names the window that
  // takes the focus.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].hwnd, main);
  EXPECT_EQ(recorded[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(recorded[0].wParam), page);
  EXPECT_EQ(recorded[1].message, static_cast<UINT>(WM_SETFOCUS));
  recorded.clear();
  // Setting the focus where it already is sends nothing.
  SetFocus(page);
  EXPECT_TRUE(recorded.empty());
  EnableWindow(main, FALSE);
  EXPECT_EQ(SetFocus(main), nullptr) << "a disabled window cannot take the focus";
  EXPECT_EQ(GetFocus(), page) << "disabling the parent leaves a child's focus alone";
  EXPECT_TRUE(EnableWindow(main, TRUE));
}

// The driver's SetFocus stands for the desktop switching programs, unlike the window call above
// it. Going away, the window hears of its own deactivation before the program's; coming back, the
// program's activation is told first. The keyboard focus changes last both times.
TEST_F(InputTest, SwitchingAwayAndBackSendsActivateApp) {
  SetFocus(main);
  headless::SetFocus(false);
  Pump();
  EXPECT_EQ(MessagesOf(main), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_EQ(Only(WM_ACTIVATEAPP)[0].wParam, static_cast<WPARAM>(FALSE));
  recorded.clear();
  headless::SetFocus(true);
  Pump();
  EXPECT_EQ(MessagesOf(main), (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
}

}  // namespace
