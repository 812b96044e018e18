// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/control_draw_rule.h"

#include <gtest/gtest.h>

#include "graphics/button_image.h"

namespace {

// Checks which picture, if any, ChooseControlState picks when an owner-drawn button is asked to
// draw. The answer depends on the draw action and state flags and on three remembered values: the
// focused control, the pressed value and the current control. The focused control is passed by
// reference and may be changed by the call, so it is a second result to check. The table tests
// single calls; the click test carries one focused variable through a row of calls, where each
// builds on the one before.
constexpr int32_t Id = 1004;
constexpr int32_t Other = 1005;
constexpr int32_t None = 0xFFFF;

struct Case {
  const char* name;
  UINT action;
  UINT state;
  // The control remembered as focused, which is separate from the ODS_FOCUS flag in state: a row
  // can have the flag set and still have None here.
  int32_t focused;
  int32_t pressed;
  int32_t current;
  int32_t drawn;
  int32_t focusedAfter;
};

// A leading number in a row's name is the rule it should reach. Rows 3 and 4 differ only in
// current: None gives ButtonReset, Id gives DrawNothing.
TEST(ControlDrawRule, TheRuleTableFirstMatchWins) {
  const Case cases[] = {
      {"1 focus drawing takes the focus", ODA_FOCUS, ODS_FOCUS, None, 0, None, ButtonPressed, Id},
      {"1 focus drawing with the highlight", ODA_FOCUS, ODS_FOCUS | ODS_SELECTED, Other, 0, Other, ButtonPressed, Id},
      {"focus lost is not rule 1", ODA_FOCUS, 0, None, 0, None, DrawNothing, None},
      {"2 focused and held", ODA_SELECT, ODS_FOCUS, Id, 1, None, ButtonPressed, Id},
      {"3 focused, let go, not current", ODA_SELECT, ODS_FOCUS, Id, 0, None, ButtonReset, Id},
      {"4 focused, let go, current", ODA_SELECT, ODS_FOCUS, Id, 0, Id, DrawNothing, Id},
      {"4 focused, other pressed value", ODA_SELECT, ODS_SELECTED, Id, 2, Id, DrawNothing, Id},
      {"5 BM_SETSTATE TRUE looks normal", ODA_SELECT, ODS_SELECTED, None, 0, Id, ButtonReset, None},
      {"5 needs exactly ODS_SELECTED", ODA_SELECT, ODS_SELECTED | ODS_FOCUS, None, 0, None, DrawNothing, None},
      {"6 paint while highlighted", ODA_DRAWENTIRE, ODS_SELECTED, None, 0, Id, ButtonReset, None},
      {"7 plain paint of another button", ODA_DRAWENTIRE, 0, None, 0, Other, ButtonReset, None},
      {"8 plain paint of the current one", ODA_DRAWENTIRE, 0, None, 0, Id, ButtonPressed, None},
      {"8 BM_SETSTATE FALSE on the current one", ODA_SELECT, 0, None, 0, Id, ButtonPressed, None},
      {"9 BM_SETSTATE FALSE on another", ODA_SELECT, 0, None, 0, Other, DrawNothing, None},
      {"9 focus lost by another button", ODA_FOCUS, 0, Other, 1, None, DrawNothing, Other},
  };
  for (const Case& c : cases) {
    // A copy, because the call may write to it.
    int32_t focused = c.focused;
    EXPECT_EQ(ChooseControlState(c.action, c.state, Id, focused, c.pressed, c.current), c.drawn) << c.name;
    EXPECT_EQ(focused, c.focusedAfter) << c.name;
  }
}

// What a mode tool shows through a whole click: the press takes the focus,
// the release makes it current, and the main window taking the focus back
// leaves it showing pressed.
TEST(ControlDrawRule, AClickedModeToolEndsShowingPressed) {
  int32_t focused = None;
  int32_t current = None;
  EXPECT_EQ(ChooseControlState(ODA_FOCUS, ODS_FOCUS, Id, focused, 1, current), ButtonPressed);
  EXPECT_EQ(ChooseControlState(ODA_SELECT, ODS_SELECTED | ODS_FOCUS, Id, focused, 1, current), ButtonPressed);
  EXPECT_EQ(ChooseControlState(ODA_SELECT, ODS_FOCUS, Id, focused, 1, current), ButtonPressed);
  current = Id;  // the command ran
  // The focus is lost, but focused still holds Id from the first call and pressed is 1, so rule 2
  // answers.
  EXPECT_EQ(ChooseControlState(ODA_FOCUS, 0, Id, focused, 1, current), ButtonPressed);
  EXPECT_EQ(ChooseControlState(ODA_DRAWENTIRE, 0, Id, focused, 1, current), ButtonPressed);
}

}  // namespace
