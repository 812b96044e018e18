// SPDX-License-Identifier: GPL-3.0-or-later
// The switch of the whole display to the program's size, and back.
#pragma once

#include "platform/win32.h"

class CDisplayMode {
 public:
  CDisplayMode() = default;
  CDisplayMode(const CDisplayMode&) = delete;
  CDisplayMode& operator=(const CDisplayMode&) = delete;

  // 1 when the display is in the mode; failures are only logged.
  int SetFullScreenMode(HWND window, int width, int height);
  // Always 0.
  int RestoreMode();

  bool HoldsDisplay() const { return m_directDraw != nullptr; }

 private:
  LPDIRECTDRAW m_directDraw{nullptr};
};
