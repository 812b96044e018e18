// SPDX-License-Identifier: GPL-3.0-or-later
// The directory from which the program takes all its files.
#pragma once

#include <string>

// The current directory of the process, read once at window creation; empty
// before that. Every relative file name ("\data5\s0101.dat") is completed by
// putting it in front.
extern std::string ApplicationDirectory;

// Sets ApplicationDirectory from the current directory; leaves it empty when
// the system reports none.
void ReadApplicationDirectory();
