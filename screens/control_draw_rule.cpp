// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/control_draw_rule.h"

#include "graphics/button_image.h"

// First match wins. BM_SETSTATE TRUE on a button without the focus arrives as
// a select action with exactly ODS_SELECTED, which draws the normal face:
// that is how the screens make a button look normal again.
int32_t ChooseControlState(UINT action, UINT state, int32_t id, int32_t& focused, int32_t pressed,
                           int32_t current) {
  if (action == ODA_FOCUS && (state & ODS_FOCUS)) {
    focused = id;
    return ButtonPressed;
  }
  if (focused == id) {
    if (pressed == 1) return ButtonPressed;
    if (pressed == 0 && id != current) return ButtonReset;
    return DrawNothing;
  }
  if (action == ODA_SELECT && state == ODS_SELECTED) return ButtonReset;
  if (action == ODA_DRAWENTIRE && state == ODS_SELECTED) return ButtonReset;
  if (id != current && action == ODA_DRAWENTIRE && state == 0) return ButtonReset;
  if (id == current) return ButtonPressed;
  return DrawNothing;
}
