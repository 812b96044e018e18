// SPDX-License-Identifier: GPL-3.0-or-later
// The print job on a printer DC: ResetDCA, StartDocA, StartPage, EndPage,
// EndDoc and AbortDoc, each handed to the DC's printer device.
#include "platform/kernel/kernel.h"
#include "platform/print/device_mode.h"
#include "platform/print/printer_device.h"
#include "platform/win32_extensions.h"

using namespace platform::print;

HDC ResetDCA(HDC hdc, const DEVMODEA* devMode) {
  PrinterDevice* printer = PrinterOfDC(hdc);
  if (!printer) return nullptr;
  if (!devMode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A device mode that says nothing of the orientation keeps the current one.
  if (!printer->SetOrientation(OrientationOf(devMode).value_or(printer->Orientation()))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return hdc;
}

int StartDocA(HDC hdc, const DOCINFOA* docInfo) {
  PrinterDevice* printer = PrinterOfDC(hdc);
  if (!printer) return SP_ERROR;
  if (!docInfo || (docInfo->cbSize != DOCINFOA_WIN32_SIZE && docInfo->cbSize != static_cast<int>(sizeof(DOCINFOA)))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  return printer->StartDoc(docInfo->lpszDocName ? docInfo->lpszDocName : "");
}

int StartPage(HDC hdc) {
  PrinterDevice* printer = PrinterOfDC(hdc);
  return printer ? printer->StartPage() : SP_ERROR;
}

int EndPage(HDC hdc) {
  PrinterDevice* printer = PrinterOfDC(hdc);
  return printer ? printer->EndPage() : SP_ERROR;
}

int EndDoc(HDC hdc) {
  PrinterDevice* printer = PrinterOfDC(hdc);
  return printer ? printer->EndDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  PrinterDevice* printer = PrinterOfDC(hdc);
  return printer ? printer->AbortDoc() : SP_ERROR;
}
