// SPDX-License-Identifier: GPL-3.0-or-later
// The printer: choosing a printer, the print job and its one page, all in the
// constructor. The page view draws the page onto the printer DC.
#pragma once

#include "platform/win32.h"

class CPrinter {
 public:
  // Prints the current page; afterwards the object has nothing left to do.
  CPrinter(HWND owner, const char* documentName);
  CPrinter(const CPrinter&) = delete;
  CPrinter& operator=(const CPrinter&) = delete;
  virtual ~CPrinter();

  // The silent default-printer call turned to landscape, then the print
  // dialog; the chosen printer's DC, or null.
  HDC GetPrinterDC(HWND owner);
  // In: right and bottom are the framed image's width and height. Out: x, y,
  // width and height on the printer page, in device pixels.
  void PlacePage(RECT* rectangle);
  // The same on a given printer DC.
  static void PlacePageOn(HDC printer, RECT* rectangle);

 private:
  PRINTDLGA m_printDialog{};
  DOCINFOA m_docInfo{};
};
