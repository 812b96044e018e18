// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/display_mode.h"

#include "settings/log.h"

// After a failed step the display object stays held; RestoreMode deals with it.
int CDisplayMode::SetFullScreenMode(HWND window, int width, int height) {
  if (DirectDrawCreate(nullptr, &m_directDraw, nullptr) < 0) {
    // Cleared so that HoldsDisplay does not report an object that was never made.
    m_directDraw = nullptr;
    WriteLog("DirectDrawCreateEx Failed");
    return 0;
  }
  // Exclusive control of the display is claimed first; the size and the 32-bit depth are set only
  // once it is granted.
  if (m_directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) < 0) {
    WriteLog("SetCooperativeLevel Failed");
    return 0;
  }
  if (m_directDraw->SetDisplayMode(width, height, 32) < 0) {
    WriteLog("SetDisplayMode Failed");
    return 0;
  }
  return 1;
}

int CDisplayMode::RestoreMode() {
  if (!m_directDraw) return 0;
  // A failed restore keeps the pointer, so HoldsDisplay stays true and a later call can try again.
  if (m_directDraw->RestoreDisplayMode() < 0) {
    WriteLog("RestoreDisplayMode Failed");
    return 0;
  }
  if (static_cast<LONG>(m_directDraw->Release()) < 0) {
    WriteLog("Release Failed");
    return 0;
  }
  m_directDraw = nullptr;
  return 0;
}
