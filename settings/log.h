// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostic log: one line per call in "log.txt", written only while the
// switch is on.
#pragma once

#include <cstdint>

// Off in every normal build; the GUMLEAF_LOGGING build option turns it on.
// Nothing in the program changes it at run time.
extern bool loggingEnabled;

// Appends "<tenths of a second>:  <message>\n" to "log.txt" in the current
// directory. Returns 1 when written or when logging is off, 0 when the file
// can't be opened.
int32_t WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
