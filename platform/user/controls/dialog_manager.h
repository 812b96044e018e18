// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs: building one from a parsed template and running its loop.
// Internal to the controls; MessageBoxA builds its box through this too.
#pragma once

#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/dialog_template.h"

namespace platform::controls {

// Base units of a template: 8 x 16, or those of its font with DS_SETFONT.
BaseUnits BaseUnitsOf(const DialogTemplate& dialog);

// Creates the dialog and its controls, runs the modal loop until EndDialog
// and returns its value (-1 when the dialog can't be created).
INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC dialogProc,
                       LPARAM initParam);

// The top-level window that stands for `owner` (its ancestor, for a child).
HWND TopLevelOwner(HWND owner);

}  // namespace platform::controls
