// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry point.
#pragma once

#include "platform/win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
