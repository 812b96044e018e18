// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's states (idle, remove tool, flip tool, moving, placing)
// under the mouse, on the headless driver.
#include <gtest/gtest.h>

#include <string>

#include "app/album.h"
#include "app/command_ids.h"
#include "app/cursor_mode.h"
#include "pages/sprite.h"
#include "screens/sticker_screen.h"
#include "settings/initialization.h"
#include "tests/program/app/plain_window.h"
#include "tests/support/g5_picture.h"

namespace {

// Calls the page view's mouse handlers directly and checks where the stickers end up, the cursor
// mode, the mouse capture and the pointer's confinement. A drag begins with a left press on a
// sticker or with StartNewStickerDrag, goes on through OnMouseMove, and ends with a release, a
// press or a rebuild of the page. The view and the document are globals used by all the tests, so
// SetUp joins them and empties the page, and TearDown undoes what a test left. The two windows
// live as long as the suite.
class PageView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    main = CreatePlainMainWindow();
    // The page lies at (90, 90) on the screen, so its right edge is at 90 + 844 = 934 and its
    // bottom at 90 + 588 = 678. The handlers take page coordinates; the clip rectangle and the
    // pointer position are in screen coordinates.
    page = CreatePlainWindow(WS_CHILD | WS_VISIBLE, 90, 90, 844, 588, main);
  }
  // Gone again, so the application is inactive for the suites after this one.
  static void TearDownTestSuite() { DestroyWindow(main); }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running without a window.
    ASSERT_NE(page, nullptr);
    // No first-use help in these tests.
    ShowMoveHelp = 0;
    dragHidden = 0;
    SetCursorMode(CursorArrow);
    animView.SetDocument(&animDoc);
    animDoc.SetView(&animView);
    animDoc.GetSprites().SetView(&animView);
    animDoc.GetSprites().DeleteAll();
  }

  void TearDown() override {
    // The drag ends before the sprites are deleted, so that the view does not hold on to a
    // destroyed sticker. Capture and clipping outlast the test object and would otherwise reach
    // into the next test.
    animView.EndDrag(page);
    animDoc.GetSprites().DeleteAll();
    ReleaseCapture();
    ClipCursor(nullptr);
  }

  // The page's sprite list takes the sticker over, and DeleteAll ends its life, so the returned
  // pointer must not be used after that. A sticker added later lies in front of the earlier ones.
  CSprite* Sticker(int x, int y, int w, int h) {
    POINT at{x, y};
    auto* sticker = new CSprite(0, 0, &at);
    sticker->Create(w, h);
    test::Paint(*sticker, test::Solid(test::Red));
    animDoc.GetSprites().Add(sticker);
    return sticker;
  }

  int Count() { return animDoc.GetSprites().GetCount(); }

  // Static because GoogleTest makes a new fixture object for each test, while the windows are made
  // once for the suite.
  static inline HWND main{nullptr};
  static inline HWND page{nullptr};
};

TEST_F(PageView, PickingUpCentresTheStickerAndMovingKeepsTheGrabOffset) {
  CSprite* sticker = Sticker(300, 300, 41, 30);
  animView.OnLButtonDown(page, MK_LBUTTON, 310, 310);
  ASSERT_TRUE(animView.IsDragging());
  // The press put the sticker's left edge at 310 - 20 = 290; moving the pointer 210 to the left
  // brings it to 80.
  animView.OnMouseMove(page, MK_LBUTTON, 100, 100);
  EXPECT_EQ(sticker->GetX(), 80);  // centred on the press at (310, 310), then moved with it
  EXPECT_EQ(cursorMode, CursorGrab);
  EXPECT_EQ(GetCapture(), page);
  RECT confinement{};
  ASSERT_TRUE(GetClipCursor(&confinement));
  EXPECT_EQ(confinement.left, 90);
  EXPECT_EQ(confinement.bottom, 678);
  animView.OnLButtonUp(page, 0, 100, 100);
  EXPECT_FALSE(animView.IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(cursorMode, CursorHand);

  // The numbers of the description: a 41 x 30 sticker picked up at (100, 100).
  animView.OnLButtonDown(page, MK_LBUTTON, 100, 100);
  // Half of 41 x 30 rounds down to (20, 15), so the corner is at (100 - 20, 100 - 15) = (80, 85).
  // The same offset holds for the move below: (150 - 20, 120 - 15) = (130, 105).
  EXPECT_EQ(sticker->GetX(), 80);
  EXPECT_EQ(sticker->GetY(), 85);
  EXPECT_EQ(animView.GetGrabOffset().x, 20);
  EXPECT_EQ(animView.GetGrabOffset().y, 15);
  animView.OnMouseMove(page, MK_LBUTTON, 150, 120);
  EXPECT_EQ(sticker->GetX(), 130);
  EXPECT_EQ(sticker->GetY(), 105);
}

TEST_F(PageView, APickedUpStickerComesToTheFrontAndStaysThere) {
  CSprite* lower = Sticker(100, 100, 40, 40);
  CSprite* upper = Sticker(110, 110, 40, 40);
  ASSERT_EQ(animDoc.GetSprites().GetFirst(), upper);
  // (105, 105) lies on the lower sticker only, since the upper one starts at 110, so the press
  // reaches the lower one although it is behind.
  animView.OnLButtonDown(page, MK_LBUTTON, 105, 105);
  EXPECT_EQ(animDoc.GetSprites().GetFirst(), lower);
  animView.OnLButtonUp(page, 0, 105, 105);
  EXPECT_EQ(animDoc.GetSprites().GetFirst(), lower);
}

TEST_F(PageView, ANewStickerFollowsTheHiddenPointerPastThePageEdge) {
  CSprite* sticker = Sticker(0, 0, 40, 20);
  animView.StartNewStickerDrag(page, 400, 300, sticker);
  EXPECT_EQ(sticker->GetX(), 380);
  EXPECT_EQ(sticker->GetY(), 290);
  EXPECT_EQ(cursorMode, CursorHidden);
  EXPECT_EQ(dragHidden, 1);
  RECT confinement{};
  // Without confinement GetClipCursor reports the whole screen, so a rectangle at least 1024 wide
  // counts as free, as does a failed call.
  EXPECT_FALSE(GetClipCursor(&confinement) && confinement.right - confinement.left < 1024);

  // The point is past the right edge and above the top. The sticker follows it unclamped, to (900
  // - 20, -5 - 10), while the real pointer is put back on the page's edge, at (934, 90) on the
  // screen.
  animView.OnMouseMove(page, 0, 900, -5);
  EXPECT_EQ(sticker->GetX(), 880);
  EXPECT_EQ(sticker->GetY(), -15);
  POINT pointer{};
  GetCursorPos(&pointer);
  EXPECT_EQ(pointer.x, 90 + 844);
  EXPECT_EQ(pointer.y, 90);

  // The next left press drops it; the pointer shows again as the hand.
  animView.OnLButtonDown(page, MK_LBUTTON, 500, 300);
  EXPECT_FALSE(animView.IsDragging());
  EXPECT_EQ(dragHidden, 0);
  EXPECT_EQ(cursorMode, CursorHand);
  EXPECT_EQ(Count(), 1);
}

TEST_F(PageView, ARightPressWhilePlacingTakesTheNewStickerAwayAgain) {
  CSprite* sticker = Sticker(0, 0, 40, 20);
  animView.StartNewStickerDrag(page, 400, 300, sticker);
  animView.OnRButtonDown(page, MK_LBUTTON, 400, 300);  // with the left button held: nothing
  EXPECT_TRUE(animView.IsDragging());
  // From here on the sticker is destroyed and its pointer must not be used, hence the check by
  // count.
  animView.OnRButtonDown(page, MK_RBUTTON, 400, 300);
  EXPECT_FALSE(animView.IsDragging());
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(cursorMode, CursorArrow);
  EXPECT_EQ(dragHidden, 0);
}

struct ToolCase {
  const char* name;
  CursorMode tool;
  bool right;
  bool onSticker;
  int countAfter;
  bool flippedAfter;
  CursorMode modeAfter;
};

TEST_F(PageView, ToolsActOnceOnALeftPressAndRepeatOnRightPressesUntilOneMisses) {
  const ToolCase cases[] = {
      {"remove, left, hit", CursorRemove, false, true, 0, false, CursorArrow},
      {"remove, left, miss", CursorRemove, false, false, 1, false, CursorArrow},
      {"remove, right, hit", CursorRemove, true, true, 0, false, CursorRemove},
      {"remove, right, miss", CursorRemove, true, false, 1, false, CursorArrow},
      {"flip, left, hit", CursorFlip, false, true, 1, true, CursorHand},
      {"flip, left, miss", CursorFlip, false, false, 1, false, CursorHand},
      {"flip, right, hit", CursorFlip, true, true, 1, true, CursorFlip},
      {"flip, right, miss", CursorFlip, true, false, 1, false, CursorArrow},
      {"no tool, right, hit", CursorArrow, true, true, 1, true, CursorHand},
      {"no tool, right, miss", CursorArrow, true, false, 1, false, CursorArrow},
  };
  for (const ToolCase& c : cases) {
    animDoc.GetSprites().DeleteAll();
    CSprite* sticker = Sticker(200, 200, 50, 50);
    // An armed tool is two pieces of state, the current tool and the cursor mode, and both have to
    // be set to match. CursorArrow stands for no tool.
    stickerScreen.currentTool = c.tool == CursorArrow ? NoControl : (c.tool == CursorRemove ? IDM_REMOVE : IDM_FLIP);
    SetCursorMode(c.tool);
    // The sticker covers 200 to 249 both ways, so x = 220 hits it and x = 600 misses.
    const int x = c.onSticker ? 220 : 600;
    if (c.right)
      animView.OnRButtonDown(page, MK_RBUTTON, x, 220);
    else
      animView.OnLButtonDown(page, MK_LBUTTON, x, 220);
    EXPECT_EQ(Count(), c.countAfter) << c.name;
    // After a successful removal the sticker is gone, and looking at its flip state would read a
    // destroyed object.
    if (Count()) {
      EXPECT_EQ(sticker->IsFlipped() != 0, c.flippedAfter) << c.name;
    }
    EXPECT_EQ(cursorMode, c.modeAfter) << c.name;
    EXPECT_FALSE(animView.IsDragging()) << c.name;
    // A right press that misses has to disarm the tool itself, not just change the cursor.
    if (c.right && !c.onSticker && c.tool != CursorArrow) {
      EXPECT_EQ(stickerScreen.currentTool, NoControl) << c.name;
    }
    ReleaseCapture();
  }
}

TEST_F(PageView, MovingThePointerShowsTheHandOverStickersUnlessAToolIsArmed) {
  Sticker(200, 200, 50, 50);
  animView.OnMouseMove(page, 0, 210, 210);
  EXPECT_EQ(cursorMode, CursorHand);
  animView.OnMouseMove(page, 0, 600, 210);
  EXPECT_EQ(cursorMode, CursorArrow);
  // The cursor mode alone is enough here to keep the hand away, even with the pointer over the
  // sticker.
  SetCursorMode(CursorRemove);
  animView.OnMouseMove(page, 0, 210, 210);
  EXPECT_EQ(cursorMode, CursorRemove);
}

TEST_F(PageView, ClearAllDestroysEverySpriteCornerPiecesIncluded) {
  for (int i = 0; i < 3; ++i) Sticker(100 * i, 100, 30, 30);
  for (int i = 0; i < 4; ++i) {
    // The four corners come out at (0, 0), (800, 0), (0, 500) and (800, 500), with depths 1 to 4;
    // with the three stickers above that makes 7.
    CSprite* corner = Sticker(800 * (i % 2), 500 * (i / 2), 20, 20);
    corner->SetDepth(1 + i);
  }
  ASSERT_EQ(Count(), 7);
  animView.ClearAll();
  EXPECT_EQ(Count(), 0);
}

// Whatever destroys the page's sprites, the view drags none of them after it:
// its next mouse move would step on a destroyed sticker.
TEST_F(PageView, EveryRebuildOfThePageLetsGoOfTheStickerBeingDragged) {
  struct Rebuild {
    const char* name;
    // A plain function pointer will do, because the lambdas capture nothing: they reach only
    // globals and the fixture's static window.
    void (*run)();
  };
  const Rebuild rebuilds[] = {
      {"clear", [] { animView.ClearAll(); }},
      {"new background", [] { animDoc.NewBlankPage(main); }},
      {"reset", [] { animDoc.ResetPage(); }},
  };
  for (const Rebuild& rebuild : rebuilds) {
    for (const bool placing : {true, false}) {
      const std::string name = std::string{rebuild.name} + (placing ? ", placing" : ", holding");
      CSprite* sticker = Sticker(200, 200, 50, 50);
      if (placing)
        animView.StartNewStickerDrag(page, 400, 300, sticker);
      else
        animView.OnLButtonDown(page, MK_LBUTTON, 220, 220);
      ASSERT_TRUE(animView.IsDragging()) << name;
      rebuild.run();
      EXPECT_FALSE(animView.IsDragging()) << name;
      EXPECT_EQ(animView.GetDraggedSticker(), nullptr) << name;
      EXPECT_EQ(dragHidden, 0) << name;
      // The hand is expected after placing too, although the cursor was hidden during that drag.
      EXPECT_EQ(cursorMode, CursorHand) << name;
      EXPECT_EQ(GetCapture(), nullptr) << name;
      animView.OnMouseMove(page, 0, 500, 350);
      // Clears whatever is on the page after the rebuild, so that the next pass starts with its
      // own sticker alone.
      animDoc.GetSprites().DeleteAll();
    }
  }
}

}  // namespace
