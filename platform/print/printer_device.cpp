// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print/printer_device.h"

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <new>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/print/cups_output.h"
#include "platform/print/device_mode.h"
#include "platform/print/pdf_file.h"

namespace platform::print {
namespace {

// Turns a paper and an orientation into pixel geometry and runs a print job in steps: StartDoc
// opens a PDF document, StartPage allocates a white raster, EndPage adds that raster to the
// document, and EndDoc delivers the PDF to a file or to CUPS. A non-null m_document marks an open
// job and m_inPage an open page; the steps check these first and report through Fail when called
// out of order. Geometry is recomputed at each use, so an orientation set between pages applies to
// the next page.
constexpr uint32_t kWhitePixel = 0x00FFFFFF;

// Adding half the divisor rounds to the nearest pixel, with 2540 hundredths of a millimetre to the
// inch: 21000 at 300 dpi gives 6301270 / 2540 = 2480. The product is 64-bit so that a large sheet
// at a high resolution does not overflow.
int ToPixels(int hundredthsOfMm, int dpi) {
  return static_cast<int>((static_cast<int64_t>(hundredthsOfMm) * dpi + 1270) / 2540);
}

// One counter serves all printer devices and starts at 1, since StartDoc reports success with a
// positive number.
int NextJobId() {
  static int id = 0;
  return ++id;
}

}  // namespace

void ReportProblem(const std::string& what) { std::fprintf(stderr, "gumleaf: printing: %s\n", what.c_str()); }

PrinterDevice::PrinterDevice(Destination destination, Paper paper, short orientation)
    : m_destination{std::move(destination)}, m_paper{std::move(paper)}, m_orientation{orientation} {}

PrinterDevice::PageGeometry PrinterDevice::Geometry() const {
  // Landscape turns the sheet a quarter turn anticlockwise: the portrait top
  // margin becomes the left one, the right margin the top one.
  bool landscape = m_orientation == DMORIENT_LANDSCAPE;
  int width = landscape ? m_paper.length : m_paper.width;
  int height = landscape ? m_paper.width : m_paper.length;
  int left = landscape ? m_paper.top : m_paper.left;
  int top = landscape ? m_paper.right : m_paper.top;
  int right = landscape ? m_paper.bottom : m_paper.right;
  int bottom = landscape ? m_paper.left : m_paper.bottom;
  int dpiX = landscape ? m_paper.dpiY : m_paper.dpiX;
  int dpiY = landscape ? m_paper.dpiX : m_paper.dpiY;
  PageGeometry g{};
  g.dpiX = dpiX;
  g.dpiY = dpiY;
  g.sheetWidth = ToPixels(width, dpiX);
  g.sheetHeight = ToPixels(height, dpiY);
  g.offsetX = ToPixels(left, dpiX);
  g.offsetY = ToPixels(top, dpiY);
  // Margins are subtracted before the conversion, so the printable size is rounded once rather
  // than three times.
  g.printWidth = ToPixels(width - left - right, dpiX);
  g.printHeight = ToPixels(height - top - bottom, dpiY);
  g.sheetWidthHmm = width;
  g.sheetHeightHmm = height;
  g.leftHmm = left;
  g.topHmm = top;
  return g;
}

// The address itself is never null; between pages it points at an emptied surface, so callers must
// look at its contents.
gdi::Surface* PrinterDevice::Raster() { return &m_raster; }

int PrinterDevice::DeviceCaps(int index) const {
  PageGeometry g = Geometry();
  switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    // Pixels back to whole millimetres, rounded: 2480 pixels at 300 dpi give (629920 + 1500) /
    // 3000 = 210.
    case HORZSIZE: return (g.printWidth * 254 + g.dpiX * 5) / (g.dpiX * 10);
    case VERTSIZE: return (g.printHeight * 254 + g.dpiY * 5) / (g.dpiY * 10);
    case HORZRES: return g.printWidth;
    case VERTRES: return g.printHeight;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return g.dpiX;
    case LOGPIXELSY: return g.dpiY;
    case PHYSICALWIDTH: return g.sheetWidth;
    case PHYSICALHEIGHT: return g.sheetHeight;
    case PHYSICALOFFSETX: return g.offsetX;
    case PHYSICALOFFSETY: return g.offsetY;
    default: return 0;
  }
}

bool PrinterDevice::SetOrientation(short orientation) {
  // EndPage computes the geometry again, so after a turn inside an open page it would no longer
  // match the raster StartPage sized.
  if (m_inPage) return false;
  m_orientation = orientation;
  return true;
}

int PrinterDevice::Fail(const std::string& what) {
  ReportProblem(what);
  SetLastError(ERROR_GEN_FAILURE);
  return SP_ERROR;
}

int PrinterDevice::StartDoc(const std::string& title) {
  if (m_document) return Fail("a document is already open on this printer");
  auto document = std::make_unique<PdfDocument>();
  if (!document->Error().empty()) return Fail("cannot begin a PDF document: " + document->Error());
  m_document = std::move(document);
  m_title = title.empty() ? "Document" : title;
  m_savedPath.clear();
  m_jobId = NextJobId();
  return m_jobId;
}

int PrinterDevice::StartPage() {
  if (!m_document || m_inPage) return Fail("StartPage outside a document or inside a page");
  PageGeometry g = Geometry();
  try {
    m_pixels.assign(static_cast<size_t>(g.printWidth) * static_cast<size_t>(g.printHeight), kWhitePixel);
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory for a page of " + std::to_string(g.printWidth) + " x " +
                std::to_string(g.printHeight) + " pixels");
  }
  // The surface borrows m_pixels, which must not be resized until the page ends; the pitch is in
  // bytes, four per pixel.
  m_raster = {m_pixels.data(), g.printWidth, g.printHeight, g.printWidth * 4};
  m_inPage = true;
  return 1;
}

int PrinterDevice::EndPage() {
  if (!m_inPage) return Fail("EndPage without StartPage");
  PageGeometry g = Geometry();
  PageLayout layout;
  // Points, 72 to the inch, taken from hundredths of a millimetre rather than from rounded pixels:
  // 21000 gives about 595.28.
  layout.sheetWidth = g.sheetWidthHmm * 72.0 / 2540.0;
  layout.sheetHeight = g.sheetHeightHmm * 72.0 / 2540.0;
  layout.rasterLeft = g.leftHmm * 72.0 / 2540.0;
  layout.rasterTop = g.topHmm * 72.0 / 2540.0;
  layout.dpiX = g.dpiX;
  layout.dpiY = g.dpiY;
  bool added = m_document->AddPage(m_raster, layout);
  // The page is closed and its memory released even when AddPage failed; the swap frees the
  // capacity that clear() would keep.
  m_inPage = false;
  m_raster = {};
  std::vector<uint32_t>().swap(m_pixels);
  if (!added) return Fail("cannot add the page to the PDF: " + m_document->Error());
  return 1;
}

int PrinterDevice::EndDoc() {
  if (!m_document) return Fail("EndDoc without StartDoc");
  // A page left open is finished here; if it cannot be added, the whole job is dropped
  // undelivered.
  if (m_inPage && EndPage() <= 0) {
    EndJob();
    return SP_ERROR;
  }
  int result = Deliver();
  EndJob();
  return result;
}

int PrinterDevice::Deliver() {
  if (m_document->PageCount() == 0) return 1;  // nothing was printed, nothing to send
  if (!m_document->Finish()) return Fail("cannot finish the PDF: " + m_document->Error());
  std::string error;
  if (m_destination.builtinPdf) {
    std::string folder = DocumentsFolder();
    m_savedPath = SavePdf(folder, PdfFileName(m_title, std::time(nullptr)), m_document->Bytes(), error);
    if (m_savedPath.empty()) return Fail("Save as PDF failed: " + error);
    return 1;
  }
  if (SendToCups(m_destination.name, m_title, m_paper.media, m_document->Bytes(), error) <= 0)
    return Fail("printing on " + m_destination.name + " failed: " + error);
  return 1;
}

int PrinterDevice::AbortDoc() {
  if (!m_document) return Fail("AbortDoc without StartDoc");
  EndJob();
  return 1;
}

// m_title and m_savedPath survive, so SavedPath() still answers after EndDoc, until the next
// StartDoc clears it.
void PrinterDevice::EndJob() {
  m_document.reset();
  m_inPage = false;
  m_raster = {};
  std::vector<uint32_t>().swap(m_pixels);
  // The page raster and the PDF were tens of megabytes; once one such block
  // has been freed the allocator keeps the next ones in its heap, so hand
  // what the job used back to the system now.
  malloc_trim(0);
}

HDC CreatePrinterDC(const Destination& destination, const DEVMODEA* devMode) {
  return CreatePrinterDC(destination, PaperOf(destination), OrientationOf(devMode).value_or(DMORIENT_PORTRAIT));
}

HDC CreatePrinterDC(const Destination& destination, const Paper& paper, short orientation) {
  return gdi::CreateDeviceDC(std::make_unique<PrinterDevice>(destination, paper, orientation));
}

PrinterDevice* PrinterOfDC(HDC dc) {
  // The cast gives null both for no device and for a device of another kind.
  auto* printer = dynamic_cast<PrinterDevice*>(gdi::DeviceOfDC(dc));
  if (!printer) SetLastError(ERROR_INVALID_HANDLE);
  return printer;
}

}  // namespace platform::print
