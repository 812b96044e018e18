#include "platform/user/controls/control_classes.h"

#include "platform/user/window.h"

namespace platform::controls {

HBRUSH DefaultControlColor(HDC dc) {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(192, 192, 192));
  return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

}  // namespace platform::controls

namespace platform::user {

void RegisterPredefinedClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;

  WNDCLASSEXA button{};
  button.cbSize = sizeof(button);
  button.style = CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC;
  button.lpfnWndProc = controls::ButtonWndProc;
  button.cbWndExtra = controls::kButtonExtraBytes;
  button.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  button.lpszClassName = "Button";
  RegisterSystemClass(button);

  WNDCLASSEXA dialog{};
  dialog.cbSize = sizeof(dialog);
  dialog.style = CS_DBLCLKS | CS_SAVEBITS;
  dialog.lpfnWndProc = controls::DialogWndProc;
  dialog.cbWndExtra = controls::kDialogExtraBytes;
  dialog.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  dialog.lpszClassName = "#32770";
  RegisterSystemClass(dialog);
}

}  // namespace platform::user
