// SPDX-License-Identifier: GPL-3.0-or-later
// The device behind a printer DC: a page raster at the destination's paper
// size and resolution, and the print job that turns pages into a PDF and
// delivers it on EndDoc. Internal to the print area.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/raster_device.h"
#include "platform/print/destinations.h"
#include "platform/print/pdf_document.h"
#include "platform/print/print.h"

namespace platform::print {

class PrinterDevice : public gdi::RasterDevice {
 public:
  PrinterDevice(Destination destination, Paper paper, short orientation);

  // Only inside a page is there a raster to draw on.
  gdi::Surface* Raster() override;
  int DeviceCaps(int index) const override;

  bool SetOrientation(short orientation);
  int StartDoc(const std::string& title);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

  short Orientation() const { return m_orientation; }
  // Where the last "Save as PDF" went (for the tests).
  const std::string& SavedPath() const { return m_savedPath; }

 private:
  struct PageGeometry {
    int sheetWidth, sheetHeight;      // device pixels
    int printWidth, printHeight;      // device pixels
    int offsetX, offsetY;             // device pixels
    int dpiX, dpiY;
    int sheetWidthHmm, sheetHeightHmm;
    int leftHmm, topHmm;
  };
  PageGeometry Geometry() const;
  int Deliver();
  int Fail(const std::string& what);
  void EndJob();

  Destination m_destination;
  Paper m_paper;
  short m_orientation{DMORIENT_PORTRAIT};
  std::unique_ptr<PdfDocument> m_document;
  std::string m_title;
  int m_jobId{0};
  bool m_inPage{false};
  std::vector<uint32_t> m_pixels;
  gdi::Surface m_raster{};
  std::string m_savedPath;
};

// A printer DC for the destination's paper in the orientation the device
// mode asks for (portrait without one); null when no DC can be made.
HDC CreatePrinterDC(const Destination& destination, const DEVMODEA* devMode);
HDC CreatePrinterDC(const Destination& destination, const Paper& paper, short orientation);

// The printer device behind a DC, or null (and ERROR_INVALID_HANDLE).
PrinterDevice* PrinterOfDC(HDC dc);

// Problems of the print path go to stderr: the program has no other channel
// for them, and a failing job must not pass unnoticed.
void ReportProblem(const std::string& what);

}  // namespace platform::print
