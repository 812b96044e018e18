// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/button_image.h"

CButtonImage::CButtonImage() = default;

CButtonImage::~CButtonImage() = default;

int CButtonImage::DrawState(HDC target, int32_t state, const POINT* at) {
  // A face shown chosen stays chosen until a reset, whatever else is asked.
  int32_t next = state;
  if (state == ButtonReset)
    next = ButtonNormal;
  else if (m_lastState == ButtonChosen)
    next = ButtonChosen;
  m_lastState = next;

  const int cells = GetTable() ? GetTable()->cellCount : 0;
  // Two cells have no picture for hover or chosen, so those keep the cell shown before: pressed,
  // then hover, still draws cell 1.
  if (cells == 2) {
    if (next == ButtonNormal) m_currentCell = 0;
    if (next == ButtonPressed) m_currentCell = 1;
  } else if (cells == 4) {
    if (next >= ButtonNormal && next <= ButtonChosen) m_currentCell = next;
  }
  return DrawCell(target, m_currentCell, at);
}
