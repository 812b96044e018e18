// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard of a dialog: Enter and Esc become commands, Tab moves the
// focus forward, a typed mnemonic clicks its button; everything else is translated
// and dispatched as usual.
#include <cctype>
#include <string>

#include "platform/user/controls/control_classes.h"
#include "platform/user/window.h"

namespace platform::controls {
namespace {

// Turns keystrokes aimed at a dialog into dialog actions before they reach the focused control.
// IsDialogMessageA first asks that control through WM_GETDLGCODE which keys it wants, then sends
// the dialog a command, moves the focus, clicks a button by its mnemonic, or translates and
// dispatches the message itself. TRUE therefore means the message is used up, and a caller's loop
// should dispatch only after FALSE.
void SendCommand(HWND dialog, int id, HWND control) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Tries three targets in turn: an enabled push button with the focus, the dialog's default ID from
// DM_GETDEFID, then IDOK.
void PressEnter(HWND dialog, HWND focus, LRESULT focusCode) {
  // A push button with the focus is the default one for as long as it has it.
  if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
    SendCommand(dialog, GetDlgCtrlID(focus), focus);
    return;
  }
  LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(defId) == DC_HASDEFID) {
    HWND control = GetDlgItem(dialog, LOWORD(defId));
    // A disabled default button swallows Enter, while a default ID with no control behind it still
    // sends its command, with a null handle.
    if (!control || IsWindowEnabled(control)) SendCommand(dialog, LOWORD(defId), control);
    return;
  }
  SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

bool Focusable(HWND control) {
  LONG style = GetWindowLongA(control, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED) && (style & WS_TABSTOP);
}

void MoveFocus(HWND dialog, HWND focus) {
  user::Window* window = user::FindWindowRecord(dialog);
  if (!window) return;
  std::vector<HWND> order = window->children;
  // The search begins after the focused child and wraps: with four children and the focus at index
  // 2 it tries 3, 0, 1, 2. A focus that is null or not a direct child starts it at 0.
  size_t start = 0;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == focus) start = i + 1;
  for (size_t n = 0; n < order.size(); ++n) {
    HWND candidate = order[(start + n) % order.size()];
    if (Focusable(candidate)) {
      SetFocus(candidate);
      return;
    }
  }
}

// The letter after a single '&' in a control's text, or 0.
char MnemonicOf(HWND control) {
  char text[256];
  int length = static_cast<int>(SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)));
  for (int i = 0; i + 1 < length; ++i) {
    if (text[i] != '&') continue;
    // A doubled '&' stands for a literal one, so both are skipped: "Save && E&xit" gives 'x'.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

bool ClickMnemonic(HWND dialog, WPARAM character) {
  user::Window* window = user::FindWindowRecord(dialog);
  if (!window || character > 0xFF) return false;
  char wanted = static_cast<char>(std::tolower(static_cast<int>(character)));
  // A copy, because the messages sent below can run code that changes the window's own list.
  std::vector<HWND> children = window->children;
  for (HWND child : children) {
    if (!IsWindowVisible(child) || !IsWindowEnabled(child)) continue;
    if (!(SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) continue;
    // Zero is also MnemonicOf's answer for no mnemonic, so a zero character must not match.
    if (MnemonicOf(child) == wanted && wanted != 0) {
      SendMessageA(child, BM_CLICK, 0, 0);
      return true;
    }
  }
  return false;
}

}  // namespace
}  // namespace platform::controls

using namespace platform;
using namespace platform::controls;

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog) || !msg->hwnd || !user::IsDescendantOrSelf(msg->hwnd, dialog)) return FALSE;
  HWND focus = GetFocus();
  if (focus && !user::IsDescendantOrSelf(focus, dialog)) focus = nullptr;
  LRESULT code = focus ? SendMessageA(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (code & DLGC_WANTMESSAGE) break;
      switch (msg->wParam) {
        case VK_ESCAPE:
        case VK_CANCEL: SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL)); return TRUE;
        case VK_RETURN: PressEnter(dialog, focus, code); return TRUE;
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          MoveFocus(dialog, focus);
          return TRUE;
        default: break;
      }
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      // A control that takes characters keeps plain typing, but Alt with a letter (WM_SYSCHAR)
      // still reaches the mnemonics.
      if (msg->message == WM_CHAR && (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) break;
      if (ClickMnemonic(dialog, msg->wParam)) return TRUE;
      break;
    default: break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
