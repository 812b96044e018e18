// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cursor_mode.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless.h"

namespace {

// The system's display counter, read without changing it.
int DisplayCount() {
  int count = ShowCursor(TRUE);
  ShowCursor(FALSE);
  return count - 1;
}

class CursorModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::headless::Use());
    SetCursorMode(CursorArrow);
    dragHidden = 0;
    baseline = DisplayCount();
  }
  void TearDown() override {
    dragHidden = 0;
    SetCursorMode(CursorArrow);
  }
  int baseline{0};
};

struct Step {
  CursorMode mode;
  int32_t setDragHidden;  // -1 leaves it alone
  CursorMode modeAfter;
  int32_t dragHiddenAfter;
  int countAfter;  // relative to the start
};

// The counter is lowered exactly once while the mode is CursorHidden and is
// balanced otherwise, whatever the order of calls.
TEST_F(CursorModeTest, DisplayCounterSequences) {
  const std::vector<std::vector<Step>> sequences{
      // A new sticker: hidden, the pointer over stickers asks for the hand, then the drop.
      {{CursorHidden, -1, CursorHidden, 1, -1},
       {CursorHand, -1, CursorHidden, 1, -1},
       {CursorHidden, -1, CursorHidden, 1, -1},
       {CursorHand, 0, CursorHand, 0, 0}},
      // The arrow shows the pointer even while dragHidden stays set.
      {{CursorHidden, -1, CursorHidden, 1, -1},
       {CursorArrow, -1, CursorArrow, 1, 0},
       {CursorGrab, -1, CursorHidden, 1, -1},
       {CursorArrow, 0, CursorArrow, 0, 0}},
      // Plain mode changes never touch the counter.
      {{CursorHand, -1, CursorHand, 0, 0}, {CursorRemove, -1, CursorRemove, 0, 0}, {CursorFlip, -1, CursorFlip, 0, 0}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    for (const Step& step : sequences[i]) {
      if (step.setDragHidden >= 0) dragHidden = step.setDragHidden;
      SetCursorMode(step.mode);
      EXPECT_EQ(cursorMode, step.modeAfter) << "sequence " << i;
      EXPECT_EQ(dragHidden, step.dragHiddenAfter) << "sequence " << i;
      EXPECT_EQ(DisplayCount() - baseline, step.countAfter) << "sequence " << i;
    }
    dragHidden = 0;
    SetCursorMode(CursorArrow);
    EXPECT_EQ(DisplayCount(), baseline);
  }
}

TEST_F(CursorModeTest, ApplyCursorSetsTheModesCursorUnlessHidden) {
  CursorTable.Load(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)));
  for (int mode = CursorArrow; mode <= CursorFlip; ++mode) {
    ASSERT_NE(CursorTable[mode], nullptr) << mode;
    SetCursorMode(static_cast<CursorMode>(mode));
    ApplyCursor();
    EXPECT_EQ(GetCursor(), CursorTable[mode]) << mode;
  }
  SetCursorMode(CursorHidden);
  ApplyCursor();
  EXPECT_EQ(GetCursor(), CursorTable[CursorFlip]);
  EXPECT_FALSE(platform::headless::PointerShapeVisible());
}

}  // namespace
