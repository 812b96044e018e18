// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user/controls/control_classes.h"

#include "platform/user/window.h"

namespace platform::controls {

// Gives the predefined classes their shared arrow cursor and enters "Button" and "#32770" as
// system classes. A cursor message goes to DefWindowProcA first. Only if that declines and the hit
// is in the client area is the arrow set.
LRESULT SetArrowCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (DefWindowProcA(hwnd, WM_SETCURSOR, wParam, lParam)) return TRUE;
  if (static_cast<short>(LOWORD(lParam)) != HTCLIENT) return FALSE;
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  return TRUE;
}

}  // namespace platform::controls

namespace platform::user {

void RegisterPredefinedClasses() {
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so that a nested call returns at once.
  registered = true;

  WNDCLASSEXA button{};
  button.cbSize = sizeof(button);
  button.style = CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC;
  button.lpfnWndProc = controls::ButtonWndProc;
  button.cbWndExtra = controls::kButtonExtraBytes;
  button.lpszClassName = "Button";
  RegisterSystemClass(button);

  WNDCLASSEXA dialog{};
  dialog.cbSize = sizeof(dialog);
  dialog.style = CS_DBLCLKS | CS_SAVEBITS;
  dialog.lpfnWndProc = controls::DialogWndProc;
  dialog.cbWndExtra = controls::kDialogExtraBytes;
  dialog.lpszClassName = "#32770";
  RegisterSystemClass(dialog);
}

}  // namespace platform::user
