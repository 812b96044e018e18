// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kernel/kernel.h"

namespace {
// Keeps a separate last error for each thread, starting at ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }
