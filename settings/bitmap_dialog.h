// SPDX-License-Identifier: GPL-3.0-or-later
// The help and notice dialogs: a full-size picture with one picture button.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The background of the dialog showing (or shown last); set by WM_INITDIALOG.
extern const char* DialogBackgroundName;

// Shows a modal bitmap dialog over the owner (a child owner gives way to its
// top-level window). The end code: 1 for OK or Enter, 2 for Esc; 0 when no
// template could be built, -1 when the dialog could not be created. The name
// must stay valid until the call returns.
int32_t ShowBitmapDialog(HWND owner, int templateIndex, DLGPROC procedure, const char* backgroundName);

// Paints the background named by the init parameter and the OK button, and
// centres the dialog on its owner.
INT_PTR CALLBACK BitmapDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
