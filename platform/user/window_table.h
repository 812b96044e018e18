// SPDX-License-Identifier: GPL-3.0-or-later
// The window table itself, for the files that create and destroy windows.
#pragma once

#include "platform/common/handle_table.h"
#include "platform/user/window.h"

namespace platform::user {

HandleTable<Window>& WindowTable();
std::vector<HWND>& MutableTopLevelWindows();

LONG ProcedureToken(WNDPROC procedure);
WNDPROC ProcedureFromValue(LONG_PTR value);

}  // namespace platform::user
