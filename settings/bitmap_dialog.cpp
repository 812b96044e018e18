// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/bitmap_dialog.h"

#include "graphics/dib_section.h"
#include "pages/file_manager.h"
#include "settings/dialog_template.h"
#include "settings/language_pictures.h"
#include "settings/texts.h"

// Shows modal dialogs made of pictures. ShowBitmapDialog builds a template in memory, runs the
// dialog on it and frees it afterwards. The background's name travels as the init parameter:
// BitmapDialogProc keeps the pointer at WM_INITDIALOG and reads it again at every erase.
// Background and button both go through DrawBitmap, which tries a translated picture file before
// the resource.
const char* DialogBackgroundName = nullptr;

namespace {

// Loaded afresh on every paint and released at once: the dialogs are rare
// and short-lived. A bitmap that can't be loaded is simply not drawn. The
// interface language's own picture, where it has one that can be read,
// replaces the resource.
void DrawBitmap(HWND window, HDC target, const char* name, int x, int y) {
  const std::string translated = DialogPictureInLanguage(name);
  if (!translated.empty()) {
    CFileManager file(1);
    CDIBSection picture;
    const bool read = file.OpenRead(translated) && picture.ReadSection(file, window);
    // Closed whether or not the read worked; after a failed read the resource below is drawn
    // instead.
    file.Close();
    if (read) {
      const POINT at{x, y};
      picture.Draw(target, &at, nullptr);
      return;
    }
  }
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(window, GWL_HINSTANCE)));
  HBITMAP bitmap = LoadBitmapA(instance, name);
  if (!bitmap) return;
  BITMAP size{};
  GetObjectA(bitmap, sizeof size, &size);
  HDC memory = CreateCompatibleDC(target);
  if (memory) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(target, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
  }
  DeleteObject(bitmap);
}

// Only the owner's right and bottom edges count: the owner is the main
// window, which covers the screen from its origin.
void CentreOnOwner(HWND dialog) {
  RECT owner{}, own{};
  GetWindowRect(GetParent(dialog), &owner);
  GetWindowRect(dialog, &own);
  const LONG width = own.right - own.left, height = own.bottom - own.top;
  // An owner reaching to 1024 x 768 and a dialog of 360 x 360 give x = (1024 - 360) / 2 = 332 and
  // y = (768 - 360) / 2 = 204.
  MoveWindow(dialog, (owner.right - width) / 2, (owner.bottom - height) / 2, width, height, FALSE);
}

}  // namespace

int32_t ShowBitmapDialog(HWND owner, int templateIndex, DLGPROC procedure, const char* backgroundName) {
  HGLOBAL dialogTemplate = BuildDialogTemplate(templateIndex);
  if (!dialogTemplate) {
    MessageBoxA(owner, LoadText(IDS_INSUFFICIENT_MEMORY).c_str(), LoadText(IDS_DIALOG_ERROR_CAPTION).c_str(), MB_OK);
    return 0;
  }
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(owner, GWL_HINSTANCE)));
  // The handle serves as the template's address because BuildDialogTemplate allocates fixed
  // memory. The call returns only once the dialog has ended, so the block can be freed right after
  // it.
  INT_PTR result = DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), owner,
                                           procedure, reinterpret_cast<LPARAM>(backgroundName));
  GlobalFree(dialogTemplate);
  return static_cast<int32_t>(result);
}

INT_PTR CALLBACK BitmapDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      DialogBackgroundName = reinterpret_cast<const char*>(lParam);
      CentreOnOwner(dialog);
      return TRUE;
    case WM_ERASEBKGND:
      DrawBitmap(dialog, reinterpret_cast<HDC>(wParam), DialogBackgroundName, 0, 0);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      DrawBitmap(dialog, item->hDC, (item->itemState & ODS_SELECTED) ? "OKButtonDown" : "OKButtonUp", 0, 0);
      return FALSE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      // The dialog manager takes the brush straight from this return value; the null brush leaves
      // the picture visible behind static text.
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_COMMAND:
      // The whole wParam is compared, so the notification code in its high word must be 0, as it
      // is for a click, Enter or Esc.
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, static_cast<INT_PTR>(wParam));
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
