// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/first_use_help.h"

#include "settings/bitmap_dialog.h"
#include "settings/initialization.h"

// Shows a help dialog until its flag is cleared; SaveOptions writes the global flags, so `flag`
// must refer to one of them.
void ShowFirstUseHelp(HWND owner, int32_t& flag, const char* backgroundName) {
  if (!flag) return;
  ShowBitmapDialog(owner, 0, BitmapDialogProc, backgroundName);
  flag = 0;
  CInitialization{}.SaveOptions();
}
