// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: their answers to the keyboard and the mouse, and which
// windows wait while one shows.
#include "controls_fixture.h"

using namespace controls_test;
using platform::backend::MouseButton;
namespace headless = platform::headless;

namespace {

// Checks what MessageBoxA returns and that the windows it disables are enabled again afterwards.
// The call blocks until the box is answered, so the input is prepared beforehand: keys are sent
// before the call, and the click comes from the owner's WM_ENTERIDLE handler. The disabled state
// can only be seen while the box is up, so message handlers note it in locals that are checked
// after the call.
class MessageBoxTest : public ControlsTest {};

TEST_F(MessageBoxTest, KeysAnswerAsTheBoxTypeSays) {
  struct Case {
    UINT type;
    bool tabFirst;  // Tab moves the focus from the default button to the next
    UINT key;
    int answer;
  } cases[] = {
      {MB_OKCANCEL | MB_ICONHAND, false, VK_ESCAPE, IDCANCEL},
      {MB_OKCANCEL, false, VK_RETURN, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, false, VK_RETURN, IDCANCEL},
      {MB_OK | MB_ICONWARNING, false, VK_RETURN, IDOK},
      {MB_OK, false, VK_ESCAPE, IDOK},  // no Cancel: Esc closes with the only answer
      {MB_OKCANCEL, true, VK_SPACE, IDCANCEL},
      {MB_OKCANCEL, true, VK_RETURN, IDCANCEL},
      {MB_RETRYCANCEL | MB_ICONWARNING, false, VK_RETURN, IDRETRY},
      {MB_RETRYCANCEL, false, VK_ESCAPE, IDCANCEL},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, false, VK_RETURN, IDCANCEL},
      {MB_RETRYCANCEL, true, VK_SPACE, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The box does not exist yet; the keys wait until its loop reads them. With Tab first, the
    // focus is on Cancel, and Enter then presses that button instead of the original default.
    if (c.tabFirst) Key(VK_TAB);
    Key(c.key);
    // MB_DEFBUTTON2 makes the second button the default, so Enter in an OK and Cancel box gives
    // IDCANCEL without any Tab.
    EXPECT_EQ(MessageBoxA(main, "Question?", "Title", c.type), c.answer);
    EXPECT_TRUE(IsWindowEnabled(main));
  }
}

TEST_F(MessageBoxTest, OwnerWaitsAndTheBoxAnswersAClickOnCancel) {
  bool ownerDisabled = false;
  auto base = layer_test::handlers[main];
  // Wraps the owner's handler and passes each message on to it, so the fixture's usual handling
  // stays in place.
  layer_test::handlers[main] = [base, &ownerDisabled](HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) -> LRESULT {
    if (m == WM_ENTERIDLE) {
      ownerDisabled = !IsWindowEnabled(h);
      // WM_ENTERIDLE goes to the owner and names the box in lParam, which is how the test gets at
      // a window that MessageBoxA never returns.
      HWND box = reinterpret_cast<HWND>(l);
      RECT r;
      GetWindowRect(GetDlgItem(box, IDCANCEL), &r);
      headless::MoveMouse(r.left + 5, r.top + 5);
      headless::PressButton(MouseButton::Left, true);
      headless::PressButton(MouseButton::Left, false);
    }
    return base(h, m, w, l, handled);
  };
  EXPECT_EQ(MessageBoxA(main, "A file (/tmp/x/data5/s0101.dat) needed for Gumleaf is missing.", nullptr,
                        MB_OKCANCEL | MB_ICONWARNING),
            IDCANCEL);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(MessageBoxTest, TaskModalWithoutOwnerDisablesTheThreadsWindows) {
  HWND other = CreateWindowExA(0, "Recorder", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  bool bothDisabled = false;
  // The box takes the activation from `other` while it shows.
  layer_test::handlers[other] = [&](HWND, UINT m, WPARAM w, LPARAM, bool&) -> LRESULT {
    // Without an owner there is no window to get WM_ENTERIDLE, so the loss of activation serves as
    // the moment to look. Both windows must therefore be disabled before the box is activated. The
    // state is in the low word only; the high word tells whether the window is minimized.
    if (m == WM_ACTIVATE && LOWORD(w) == WA_INACTIVE) bothDisabled = !IsWindowEnabled(main) && !IsWindowEnabled(other);
    return 0;
  };
  Key(VK_ESCAPE);
  EXPECT_EQ(MessageBoxA(nullptr, "at line 66 in file SubClass: \"m_pOldWndProc\": OK to continue.",
                        "ASSERTION FAILURE: Value tested to 0", MB_TASKMODAL | MB_ICONHAND | MB_OKCANCEL),
            IDCANCEL);
  EXPECT_TRUE(bothDisabled);
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_TRUE(IsWindowEnabled(other));
  // The handler refers to a local of this test, so it goes before DestroyWindow can send further
  // messages to it.
  layer_test::handlers.erase(other);
  DestroyWindow(other);

  Key(VK_RETURN);
  EXPECT_EQ(MessageBoxA(nullptr, "No owner, not task-modal.", "Note", MB_OK), IDOK);
  EXPECT_TRUE(IsWindowEnabled(main));
}

}  // namespace
