#include "graphics/printer.h"

#include "settings/log.h"

// Printing itself is not built yet: for now the printer reports, as it does
// when no printer can be had, that it got no printer DC, and nothing prints.
CPrinter::CPrinter(HWND, const char*) {
  WriteLog("CPrinter::CPrinter: Printer Dialog");
  WriteLog("CPrinter::CPrinter: Unable to get a printer DC");
}

CPrinter::~CPrinter() = default;
