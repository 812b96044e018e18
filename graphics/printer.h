// The printer: asks for a printer and prints the page when it is made.
#pragma once

#include "platform/win32.h"

class CPrinter {
 public:
  CPrinter(HWND window, const char* jobName);
  CPrinter(const CPrinter&) = delete;
  CPrinter& operator=(const CPrinter&) = delete;
  virtual ~CPrinter();
};
