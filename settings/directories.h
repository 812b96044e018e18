// The directory from which the program takes all its files.
#pragma once

#include <string>

// The current directory of the process, read once at window creation; empty
// before that. Every relative file name ("\data5\s0101.dat") is completed by
// putting it in front.
extern std::string ApplicationDirectory;
