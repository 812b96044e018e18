// SPDX-License-Identifier: GPL-3.0-or-later
// The subclassed button windows: hover and press tracking, the arrow over
// every button, and detaching again; on the headless driver with the real
// "button" class.
#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "app/cursor_mode.h"
#include "graphics/button_group.h"
#include "platform/backend/headless/headless.h"
#include "screens/sticker_screen.h"
#include "tests/program/app/plain_window.h"

namespace {

// The suite shares one main window. Each test that needs buttons makes them as its children,
// subclasses them, sends them messages directly and then reads the state the handlers left, so no
// real pointer is involved.
class BitmapButtons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    main = CreatePlainMainWindow();
    ASSERT_NE(main, nullptr);
  }
  // Gone again, so the application is inactive for the suites after this one.
  static void TearDownTestSuite() { DestroyWindow(main); }

  // Each coordinate is packed into 16 bits, so -1 travels as 0xFFFF and the receiver has to read
  // it back as signed.
  static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
  // Asking does not clear the update region, so a test must validate the window before it can see
  // a new repaint request.
  static bool NeedsPaint(HWND window) { return GetUpdateRect(window, nullptr, FALSE); }

  static inline HWND main{nullptr};
};

TEST_F(BitmapButtons, StickerButtonsTrackHoverAndTheReleasePlace) {
  ButtonLayout layout[2]{{nullptr, 2, IDM_STICKER1, 15, 109, 60, 60}, {nullptr, 2, IDM_STICKER1 + 1, 15, 174, 60, 60}};
  CStickerButtonGroup group{2, 2};
  group.CreateButtons(main, layout);
  ASSERT_NE(layout[0].window, nullptr);
  group.SubclassAll();
  HWND button = layout[0].window;
  // A reference into the static table: the group's first button takes slot 0, and the slot can
  // still be looked at after detaching.
  CSubclass& state = CStickerSubclass::objects[0];
  ASSERT_EQ(CStickerSubclass::Find(button), &state);

  // Drops the paint still pending from the button's creation, which would otherwise pass for one
  // caused by the hover.
  ValidateRect(button, nullptr);
  SendMessageA(button, WM_MOUSEMOVE, 0, At(30, 30));
  EXPECT_EQ(state.hoverState, 1);
  EXPECT_TRUE(NeedsPaint(button));
  ValidateRect(button, nullptr);
  SendMessageA(button, WM_MOUSEMOVE, 0, At(31, 30));
  EXPECT_FALSE(NeedsPaint(button)) << "further moves inside do not repaint";
  SendMessageA(button, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(state.hoverState, 0);
  // Windows ends leave tracking once it has sent WM_MOUSELEAVE, so the flag must fall for the next
  // move to ask for it again.
  EXPECT_EQ(state.tracking, 0);
  EXPECT_TRUE(NeedsPaint(button));

  struct Release {
    int x, y, hover;
  };
  // The far edges count as inside: on a 60 x 60 button a release at (60, 60) gives state 3, while
  // 61 or -1 on either axis tried gives 0.
  for (Release r : {Release{60, 60, 3}, Release{61, 10, 0}, Release{-1, 10, 0}, Release{10, 61, 0}}) {
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
    EXPECT_EQ(state.hoverState, 2);
    SendMessageA(button, WM_LBUTTONUP, 0, At(r.x, r.y));
    EXPECT_EQ(state.hoverState, r.hover) << r.x << ", " << r.y;
  }

  // The arrow, whatever the pointer mode over the page.
  CursorTable.Load(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)));
  // Without a loaded arrow the cursor comparison below could succeed with null on both sides.
  ASSERT_NE(CursorTable[CursorArrow], nullptr);
  SetCursorMode(CursorRemove);
  // Cleared first, so an arrow found afterwards can only have been set by the button's handler.
  SetCursor(nullptr);
  EXPECT_EQ(SendMessageA(button, WM_SETCURSOR, reinterpret_cast<WPARAM>(button), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
  EXPECT_EQ(GetCursor(), CursorTable[CursorArrow]);
  SetCursorMode(CursorArrow);

  // Taken while still attached, to show that detaching puts another window procedure in its place.
  const LONG subclassed = GetWindowLongA(button, GWL_WNDPROC);
  group.UnsubclassAll();
  EXPECT_NE(GetWindowLongA(button, GWL_WNDPROC), subclassed);
  EXPECT_EQ(CStickerSubclass::Find(button), nullptr);
  EXPECT_EQ(CStickerSubclass::Find(layout[1].window), nullptr);
  EXPECT_EQ(state.window, nullptr);
  DestroyWindow(layout[0].window);
  DestroyWindow(layout[1].window);
}

TEST_F(BitmapButtons, ToolButtonsKeepTheirPressedFlagWhileTheLeftButtonIsHeld) {
  ButtonLayout layout[1]{{nullptr, 0, IDM_CLEAR, 416, 15, 64, 60}};
  CToolButtonGroup group{1};
  group.CreateButtons(main, layout);
  group.SubclassAll();
  HWND button = layout[0].window;
  // The flag belongs to the global screen object, so an earlier value must not count as this
  // press.
  stickerScreen.toolPressed = 0;
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  EXPECT_EQ(stickerScreen.toolPressed, 1);
  // One past the width of 64, so the flag drops although the button is still held. The corner (64,
  // 60) below is inside again and restores it.
  SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, At(65, 10));
  EXPECT_EQ(stickerScreen.toolPressed, 0);
  SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, At(64, 60));
  EXPECT_EQ(stickerScreen.toolPressed, 1);
  // The place is well outside, but without MK_LBUTTON it is not weighed and the flag keeps its 1.
  SendMessageA(button, WM_MOUSEMOVE, 0, At(200, 10));
  EXPECT_EQ(stickerScreen.toolPressed, 1) << "without the left button nothing changes";
  SendMessageA(button, WM_LBUTTONUP, 0, At(200, 10));
  group.UnsubclassAll();
  DestroyWindow(button);
}

TEST_F(BitmapButtons, ADetachedObjectReportsTheAssertionAndPassesNothingOn) {
  // The report's message box needs an answer; only its absence of a crash and
  // the result are checked here, so the box is answered at once.
  CStickerSubclass detached;
  EXPECT_EQ(detached.m_pOldWndProc, nullptr);
  // The key is queued beforehand because the box would hold up this same thread inside WindowProc,
  // leaving no chance to press it later.
  platform::headless::PressKey(VK_RETURN, true);
  platform::headless::PressKey(VK_RETURN, false);
  EXPECT_EQ(detached.WindowProc(WM_NULL, 0, 0), 0);
}

}  // namespace
