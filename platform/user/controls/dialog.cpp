// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog class "#32770" (the default handling around a dialog procedure),
// DialogBoxIndirectParamA with its modal loop, and EndDialog.
#include <map>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/controls/dialog_manager.h"
#include "platform/user/window.h"
#include "platform/user/window_table.h"

namespace platform::controls {
namespace {

// Runs modal dialogs on top of ordinary windows. DialogBoxIndirectParamA parses the template;
// RunModalDialog then disables the owner, builds the window with its controls, sends WM_INITDIALOG
// and pumps messages until the dialog is marked as ended. A map from window to DialogState links
// the loop, the default handling and EndDialog, and an entry lasts until WM_NCDESTROY. EndDialog
// only stores the result and hides the window; RunModalDialog reads the result and destroys the
// window afterwards.
struct DialogState {
  bool ended{false};
  INT_PTR result{0};
  WORD defaultId{IDOK};
  HWND savedFocus{nullptr};
  HWND owner{nullptr};
  bool reenableOwner{false};
};

std::map<HWND, DialogState>& Dialogs() {
  static std::map<HWND, DialogState> dialogs;
  return dialogs;
}

// Null once WM_NCDESTROY has erased the entry, so look it up again after any call that can run
// dialog code. Adding other entries doesn't move this one, so a nested dialog leaves the pointer
// valid.
DialogState* StateOf(HWND dialog) {
  auto found = Dialogs().find(dialog);
  return found == Dialogs().end() ? nullptr : &found->second;
}

// Messages whose answer is the dialog procedure's own return value.
bool AnswersDirectly(UINT message) {
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG ||
         message == 0x0039 /* WM_COMPAREITEM */ || message == 0x002E /* WM_VKEYTOITEM */ ||
         message == 0x002F /* WM_CHARTOITEM */ || message == 0x0037 /* WM_QUERYDRAGICON */;
}

bool Takes(HWND control, bool needTabStop) {
  LONG style = GetWindowLongA(control, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED) && (!needTabStop || (style & WS_TABSTOP));
}

// The control that gets the focus: the first visible, enabled one with
// WS_TABSTOP, else the first control if it is visible and enabled.
HWND FirstFocusControl(HWND dialog) {
  user::Window* window = user::FindWindowRecord(dialog);
  if (!window || window->children.empty()) return nullptr;
  for (HWND child : window->children)
    if (Takes(child, true)) return child;
  HWND first = window->children.front();
  return Takes(first, false) ? first : nullptr;
}

void RestoreFocus(HWND dialog, DialogState& state) {
  // The saved control counts only while it exists and still lies in this dialog. Failing that, the
  // first suitable control gets the focus, and failing that the dialog itself.
  HWND target = state.savedFocus && IsWindow(state.savedFocus) && user::IsDescendantOrSelf(state.savedFocus, dialog)
                    ? state.savedFocus
                    : FirstFocusControl(dialog);
  SetFocus(target ? target : dialog);
}

void SaveFocus(HWND dialog, DialogState& state) {
  HWND focus = GetFocus();
  // Focus on the dialog itself or outside it is ignored, which keeps the control saved earlier.
  if (focus && focus != dialog && user::IsDescendantOrSelf(focus, dialog)) state.savedFocus = focus;
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = StateOf(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The dialog asks itself, so its dialog procedure can choose the brush by answering
      // WM_CTLCOLORDLG.
      auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(dc, &client, brush);
      return 1;
    }
    case WM_CLOSE:
      // Closing acts like pressing Cancel: the dialog procedure gets the command and decides
      // whether to call EndDialog. The lParam is null when there is no such control.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_SETCURSOR: return SetArrowCursor(dialog, wParam, lParam);
    // With the initial default IDOK the answer is 0x534B0001, the id in the low word and
    // DC_HASDEFID in the high one.
    case DM_GETDEFID: return state ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) state->defaultId = static_cast<WORD>(wParam);
      return TRUE;
    case WM_ACTIVATE:
      if (state) {
        if (LOWORD(wParam) == WA_INACTIVE)
          SaveFocus(dialog, *state);
        else
          RestoreFocus(dialog, *state);
      }
      return 0;
    case WM_SETFOCUS:
      if (state) RestoreFocus(dialog, *state);
      return 0;
    case WM_SHOWWINDOW:
      if (state && !wParam) SaveFocus(dialog, *state);
      return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_NCDESTROY:
      Dialogs().erase(dialog);
      return DefWindowProcA(dialog, message, wParam, lParam);
    default: return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Where the dialog goes on the screen: relative to the owner's client area
// (or absolute, or centred), then moved inside the screen.
POINT PlaceDialog(const DialogTemplate& dialog, const PixelRect& pixels, HWND owner) {
  POINT at{pixels.x, pixels.y};
  if (dialog.style & DS_CENTER) {
    at = {(user::kScreenWidth - pixels.width) / 2, (user::kScreenHeight - pixels.height) / 2};
  } else if (!(dialog.style & DS_ABSALIGN) && owner) {
    ClientToScreen(owner, &at);
  }
  // For a dialog larger than the screen the upper bound would be negative; std::max makes it 0, so
  // the top left corner stays in view.
  at.x = Clamp(at.x, 0, std::max(0, user::kScreenWidth - pixels.width));
  at.y = Clamp(at.y, 0, std::max(0, user::kScreenHeight - pixels.height));
  return at;
}

// Makes the window and its controls; null when any of them fails.
HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC dialogProc) {
  BaseUnits units = BaseUnitsOf(dialog);
  PixelRect pixels = DialogUnitsToPixels(dialog.x, dialog.y, dialog.cx, dialog.cy, units);
  POINT at = PlaceDialog(dialog, pixels, owner);
  const char* className = dialog.className.empty() ? "#32770" : dialog.className.c_str();
  // WS_VISIBLE is held back so that the dialog doesn't appear before its controls exist and
  // WM_INITDIALOG has been handled; RunLoop shows it.
  HWND hwnd = CreateWindowExA(dialog.exStyle, className, dialog.title.c_str(), dialog.style & ~WS_VISIBLE, at.x, at.y,
                              pixels.width, pixels.height, owner, nullptr, instance, nullptr);
  if (!hwnd) return nullptr;
  // Messages sent during the creation above come before this entry and the dialog procedure are in
  // place, so the default handling has to cope without a state.
  Dialogs()[hwnd].owner = owner;
  SetWindowLongA(hwnd, DWL_DLGPROC, user::ProcedureToken(dialogProc));
  HGDIOBJ font = dialog.hasFont ? GetStockObject(DEFAULT_GUI_FONT) : nullptr;
  if (font) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  for (const DialogItemTemplate& item : dialog.items) {
    PixelRect r = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, units);
    HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style, r.x, r.y,
                                   r.width, r.height, hwnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)),
                                   instance, nullptr);
    if (!control) {
      // Destroying the dialog also destroys the controls made so far.
      DestroyWindow(hwnd);
      return nullptr;
    }
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }
  return hwnd;
}

void RunLoop(HWND dialog, bool showAtOnce, bool idleMessages, HWND owner) {
  bool shown = showAtOnce;
  if (showAtOnce) ShowWindow(dialog, SW_SHOWNORMAL);
  for (;;) {
    DialogState* state = StateOf(dialog);
    if (!state || state->ended || !IsWindow(dialog)) return;
    MSG msg;
    // Peeking first reveals when the queue runs dry. That is the moment to show a dialog whose
    // template lacks WS_VISIBLE, and after that to send the owner WM_ENTERIDLE before waiting in
    // GetMessageA.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!shown) {
        shown = true;
        ShowWindow(dialog, SW_SHOWNORMAL);
        continue;
      }
      if (idleMessages && owner)
        SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
      // WM_ENTERIDLE ran the owner's code, which may have ended the dialog; without this check the
      // loop could wait for a message that doesn't come.
      state = StateOf(dialog);
      if (!state || state->ended) return;
      if (!GetMessageA(&msg, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
    } else if (msg.message == WM_QUIT) {
      // WM_QUIT is meant for the outer message loop as well, so it is posted again with its exit
      // code before this loop leaves.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

// Climbs from a child window to the one that can be disabled as owner. A window with WS_POPUP, or
// without WS_CHILD, ends the climb.
HWND TopLevelOwner(HWND owner) {
  while (owner && (GetWindowLongA(owner, GWL_STYLE) & (WS_CHILD | WS_POPUP)) == WS_CHILD) {
    HWND parent = GetParent(owner);
    if (!parent) break;
    owner = parent;
  }
  return owner;
}

BaseUnits BaseUnitsOf(const DialogTemplate& dialog) {
  if (!dialog.hasFont) return {};
  int points = dialog.pointSize == 0x7FFF ? 8 : dialog.pointSize;
  // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11 pixels.
  const backend::TextFont* font = backend::CurrentDriver().InterfaceFont(std::max(1, RoundedMulDiv(points, 96, 72)));
  if (!font) return {};
  // The average width of the letters, rounded as the dialog manager does.
  int letters = font->Width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Rounds the average over 52 letters to the nearest pixel: a total width of 345 gives 345 / 26 =
  // 13, then (13 + 1) / 2 = 7, for a true average of 6.63.
  return {std::max(1, (letters / 26 + 1) / 2), std::max(1, font->Height())};
}

INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC dialogProc,
                       LPARAM initParam) {
  owner = TopLevelOwner(owner);
  // An owner that was already disabled, by an outer dialog for example, isn't touched and so isn't
  // enabled too early at the end.
  bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  HWND hwnd = CreateDialogWindow(instance, dialog, owner, dialogProc);
  if (!hwnd) {
    if (disabledOwner) EnableWindow(owner, TRUE);
    return -1;
  }
  Dialogs()[hwnd].reenableOwner = disabledOwner;

  HWND focus = FirstFocusControl(hwnd);
  if (SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) && IsWindow(hwnd)) {
    DialogState* state = StateOf(hwnd);
    if (state && !state->ended) {
      // Searched again because the dialog procedure may have hidden, disabled or added controls
      // during WM_INITDIALOG. An answer of zero skips this and leaves the focus where the
      // procedure put it.
      focus = FirstFocusControl(hwnd);
      SetFocus(focus ? focus : hwnd);
    }
  }
  // A capture still held from before the dialog would keep mouse input away from it.
  if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);

  // When WM_INITDIALOG has already called EndDialog, the loop is skipped and only the result is
  // collected.
  DialogState* state = StateOf(hwnd);
  if (state && !state->ended)
    RunLoop(hwnd, (dialog.style & WS_VISIBLE) != 0, !(dialog.style & DS_NOIDLEMSG), owner);

  state = StateOf(hwnd);
  // Read before DestroyWindow, because WM_NCDESTROY erases the entry. A dialog that is already
  // gone gives 0.
  INT_PTR result = state ? state->result : 0;
  // EndDialog has enabled the owner in the normal case; this covers a loop left through WM_QUIT.
  if (state && !state->ended && state->reenableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  return result;
}

LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto procedure = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(GetWindowLongA(hwnd, DWL_DLGPROC)));
  if (procedure) {
    // Cleared first, so that a procedure that returns nonzero without setting a result answers 0
    // and not the value of an earlier message.
    SetWindowLongA(hwnd, DWL_MSGRESULT, 0);
    INT_PTR answer = CallWindowProcA(procedure, hwnd, message, wParam, lParam);
    if (answer) {
      // For these messages the return value is itself the answer, such as a brush; for the others
      // it only says that the message was handled.
      if (AnswersDirectly(message)) return answer;
      return IsWindow(hwnd) ? GetWindowLongA(hwnd, DWL_MSGRESULT) : 0;
    }
    if (!IsWindow(hwnd)) return 0;
  }
  return DefaultHandling(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

using namespace platform;
using namespace platform::controls;

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam) {
  if (!dialogTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // A template in a global block is read no further than the block goes.
  size_t extent = 0;
  // A template outside a global block has no known length, so the parser gets 1 MiB as its upper
  // limit.
  if (!kernel::GlobalBlockExtent(dialogTemplate, extent)) extent = size_t{1} << 20;
  auto parsed = ParseDialogTemplate(std::span{reinterpret_cast<const BYTE*>(dialogTemplate), extent});
  if (!parsed) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  return RunModalDialog(instance, *parsed, owner, dialogProc, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = StateOf(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  HWND owner = state->owner;
  // The owner is enabled before the dialog is hidden, since a disabled window can't take over the
  // activation and another window might get it.
  if (state->reenableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  // Keeps a second EndDialog, or the end of RunModalDialog, from enabling the owner again.
  state->reenableOwner = false;
  ShowWindow(dialog, SW_HIDE);
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) user::ActivateWindow(owner, false);
  return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

int MulDiv(int number, int numerator, int denominator) { return RoundedMulDiv(number, numerator, denominator); }
