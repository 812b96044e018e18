// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print/testing.h"

#include "platform/print/destinations.h"
#include "platform/print/printer_device.h"

namespace platform::print::testing {

// Lets tests print without a real printer: make a DC for the built-in PDF destination, read back
// pixels while a page is open, then ask for the saved path after EndDoc.
HDC CreatePdfPrinterDC(int width, int height) {
  // Hundredths of a millimetre at 254 dpi are tenths of a pixel.
  Paper paper;
  // A width of 100 becomes 1000, and (1000 * 254 + 1270) / 2540 is 100 again.
  paper.width = width * 10;
  paper.length = height * 10;
  paper.dpiX = paper.dpiY = 254;
  return CreatePrinterDC(Destination{kSaveAsPdfName, kSaveAsPdfName, true, true}, paper, DMORIENT_PORTRAIT);
}

uint32_t PagePixel(HDC printer, int x, int y) {
  PrinterDevice* device = PrinterOfDC(printer);
  gdi::Surface* raster = device ? device->Raster() : nullptr;
  if (!raster || x < 0 || y < 0 || x >= raster->width || y >= raster->height) return 0;
  // The pitch is in bytes, the index in 32-bit pixels.
  return raster->pixels[static_cast<size_t>(y) * (raster->pitch / 4) + static_cast<size_t>(x)] & 0x00FFFFFF;
}

std::string SavedPdfPath(HDC printer) {
  PrinterDevice* device = PrinterOfDC(printer);
  return device ? device->SavedPath() : std::string{};
}

}  // namespace platform::print::testing
