// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/parent_controls.h"

#include "settings/album_settings.h"

namespace {

// Catches Q and P before the main window's key table and decides whether WM_CLOSE may proceed. The
// flag is set before the close is posted, and nothing here clears it.
bool grownUpClosing{false};

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

}  // namespace

bool HandleParentKey(HWND window, UINT virtualKey) {
  // Tested before plain Q, which would swallow the key while quitting is off.
  if (virtualKey == 'Q' && Held(VK_CONTROL) && Held(VK_SHIFT)) {
    // Closing saves the page, as on Q.
    grownUpClosing = true;
    PostMessageA(window, WM_CLOSE, 0, 0);
    return true;
  }
  if (virtualKey == 'Q') return !albumSettings.quitting;
  if (virtualKey == 'P') return !albumSettings.printing;
  return false;
}

bool ClosingAllowed() { return albumSettings.quitting || grownUpClosing; }
