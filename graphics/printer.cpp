// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/printer.h"

#include <cstring>

#include "app/album.h"
#include "settings/log.h"

// Runs a whole print job inside the constructor: it obtains a landscape device context, opens a
// document with one page, has the page view draw into a centred rectangle, then closes both.
// GetPrinterDC leaves the chosen DC in m_printDialog, where PlacePage reads it, so placement must
// come after choosing.
CPrinter::CPrinter(HWND owner, const char* documentName) {
  std::memset(&m_printDialog, 0, sizeof m_printDialog);
  std::memset(&m_docInfo, 0, sizeof m_docInfo);
  WriteLog("CPrinter::CPrinter: Printer Dialog");
  HDC printer = GetPrinterDC(owner);
  if (!printer) {
    WriteLog("CPrinter::CPrinter: Unable to get a printer DC");
    return;
  }

  m_docInfo.cbSize = DOCINFOA_WIN32_SIZE;
  m_docInfo.lpszDocName = documentName;
  m_docInfo.lpszOutput = nullptr;
  m_docInfo.lpszDatatype = nullptr;
  if (StartDoc(printer, &m_docInfo) <= 0) {
    WriteLog("CPrinter::CPrinter: StartDoc failed");
    DeleteDC(printer);
    return;
  }
  if (StartPage(printer) <= 0) {
    WriteLog("CPrinter::CPrinter: StartPage failed");
    DeleteDC(printer);
    return;
  }

  RECT r{0, 0, 0, 0};
  if (CMemoryDIB* buffer = animView.GetBuffer()) buffer->GetBounds(&r);
  // Bounds of 800 by 600 become 804 by 604, making room for the printed frame.
  r.right += 4;
  r.bottom += 4;
  PlacePage(&r);
  animView.Print(printer, &r);

  if (EndPage(printer) < 1) WriteLog("CPrinter::CPrinter: EndPage failed");
  if (EndDoc(printer) < 1) WriteLog("CPrinter::CPrinter: EndDoc failed");
  DeleteDC(printer);
}

CPrinter::~CPrinter() = default;

HDC CPrinter::GetPrinterDC(HWND owner) {
  m_printDialog.lStructSize = PRINTDLGA_WIN32_SIZE;
  m_printDialog.hwndOwner = owner;
  // PD_RETURNDEFAULT requires both handles to be null on entry.
  m_printDialog.hDevMode = nullptr;
  m_printDialog.hDevNames = nullptr;
  m_printDialog.hDC = nullptr;
  m_printDialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  m_printDialog.nFromPage = 0;
  m_printDialog.nToPage = 0;
  m_printDialog.nMinPage = 0;
  m_printDialog.nMaxPage = 0;
  m_printDialog.nCopies = 1;
  PrintDlg(&m_printDialog);
  if (!m_printDialog.hDevMode) return nullptr;

  auto* devMode = static_cast<DEVMODEA*>(GlobalLock(m_printDialog.hDevMode));
  if (devMode) {
    // The driver reads dmOrientation only when its dmFields bit is set. The same handle goes into
    // the second call, so the dialog opens with landscape selected.
    devMode->dmFields |= DM_ORIENTATION;
    devMode->dmOrientation = DMORIENT_LANDSCAPE;
    ResetDC(m_printDialog.hDC, devMode);
  }
  GlobalUnlock(m_printDialog.hDevMode);

  // The dialog's DC replaces the silent call's, which is released here.
  HDC defaultDC = m_printDialog.hDC;
  m_printDialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
  BOOL chosen = PrintDlg(&m_printDialog);
  HDC result = chosen ? m_printDialog.hDC : nullptr;
  // Cancelling makes result null, so the default DC is deleted then too.
  if (defaultDC && defaultDC != result) DeleteDC(defaultDC);
  GlobalFree(m_printDialog.hDevMode);
  if (m_printDialog.hDevNames) GlobalFree(m_printDialog.hDevNames);
  m_printDialog.hDevMode = nullptr;
  m_printDialog.hDevNames = nullptr;
  m_printDialog.hDC = result;
  return result;
}

void CPrinter::PlacePage(RECT* r) { PlacePageOn(m_printDialog.hDC, r); }

void CPrinter::PlacePageOn(HDC printer, RECT* r) {
  int pageWidth = GetDeviceCaps(printer, HORZRES);
  int pageHeight = GetDeviceCaps(printer, VERTRES);
  int framedWidth = r->right, framedHeight = r->bottom;
  int w = 3 * pageWidth / 4;
  int x = (pageWidth - w) / 2;
  // Keeps the aspect ratio at three quarters of the page width. On a 4000 by 3000 page, 804 by 604
  // gives w = 3000, x = 500, h = 2253, y = 373. A zero width skips the division.
  int h = framedWidth ? framedHeight * w / framedWidth : 0;
  int y = (pageHeight - h) / 2;
  *r = RECT{x, y, w, h};
}
