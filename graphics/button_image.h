// SPDX-License-Identifier: GPL-3.0-or-later
// One button face: a picture of 2 or 4 cells, of which the cell that belongs
// to the requested button state is drawn.
#pragma once

#include <cstdint>

#include "graphics/cell_section.h"

// Button states as the screens request them.
enum ButtonState : int32_t {
  ButtonNormal = 0,
  ButtonHover = 1,
  ButtonPressed = 2,
  ButtonChosen = 3,  // sticks until a reset
  ButtonReset = 5,
};

class CButtonImage : public CCellSection {
 public:
  CButtonImage();
  ~CButtonImage() override;

  int DrawState(HDC target, int32_t state, const POINT* at);

  int32_t GetLastState() const { return m_lastState; }
  int32_t GetCurrentCell() const { return m_currentCell; }

 private:
  int32_t m_lastState{ButtonReset};
  int32_t m_currentCell{0};
};
