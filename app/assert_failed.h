// SPDX-License-Identifier: GPL-3.0-or-later
// The assertion report: a message box that lets the user go on or end.
#pragma once

void AssertFailed(const char* expression, const char* sourceFile, unsigned line);
