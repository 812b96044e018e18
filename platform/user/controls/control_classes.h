// SPDX-License-Identifier: GPL-3.0-or-later
// The window procedures of the predefined classes and what they share.
// Internal to the controls.
#pragma once

#include "platform/win32.h"
#include "platform/user/controls/controls.h"

namespace platform::controls {

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_SETCURSOR of the predefined classes: the parent's answer first, then the
// arrow. (Their classes carry no cursor, so that registering them never
// picks a display driver.)
LRESULT SetArrowCursor(HWND hwnd, WPARAM wParam, LPARAM lParam);

// Window extra bytes of the button class: the state word and the font.
constexpr int kButtonStateLong = 0;
constexpr int kButtonFontLong = 4;
constexpr int kButtonExtraBytes = 8;

// Window extra bytes of the dialog class: DWL_MSGRESULT, DWL_DLGPROC, DWL_USER.
constexpr int kDialogExtraBytes = 12;

}  // namespace platform::controls

namespace platform::user {
// Puts "Button" and "#32770" into the class table; the table calls it before
// its first look-up.
void RegisterPredefinedClasses();
}  // namespace platform::user
