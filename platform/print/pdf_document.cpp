// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <new>

namespace platform::print {
namespace {

// Turns page rasters into a PDF through a cairo stream surface, whose output Append collects in
// the document's byte vector. Each AddPage sets the sheet size, paints one raster and closes the
// page; Finish makes cairo write the rest. A failure is kept as text, and a surface in error
// refuses further pages.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  try {
    bytes->insert(bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    // An exception must not pass through cairo's C code, so it becomes a status that Check later
    // finds on the surface.
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfDocument::PdfDocument() {
  m_surface = cairo_pdf_surface_create_for_stream(Append, &m_bytes, 595.0, 842.0);
  Check();
}

// Destroying an unfinished surface can still call Append; m_bytes is alive until this body has
// ended.
PdfDocument::~PdfDocument() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

bool PdfDocument::Check() {
  cairo_status_t status = cairo_surface_status(m_surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  // A message that is already there stays, as it is nearer to the cause.
  if (m_error.empty()) m_error = cairo_status_to_string(status);
  return false;
}

bool PdfDocument::AddPage(const gdi::Surface& raster, const PageLayout& layout) {
  if (!Check()) return false;
  if (!raster.pixels || raster.width <= 0 || raster.height <= 0 || layout.dpiX <= 0 || layout.dpiY <= 0) {
    m_error = "the page has no raster";
    return false;
  }
  // Has to come before anything is drawn on the page.
  cairo_pdf_surface_set_size(m_surface, layout.sheetWidth, layout.sheetHeight);
  // The raster's pixels are XRGB words, exactly cairo's RGB24.
  cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(raster.pixels),
                                                               CAIRO_FORMAT_RGB24, raster.width, raster.height,
                                                               raster.pitch);
  cairo_t* cr = cairo_create(m_surface);
  cairo_translate(cr, layout.rasterLeft, layout.rasterTop);
  // A point is 1/72 inch, so at 300 dpi one pixel is 0.24 points and 2480 pixels cover 595.2.
  cairo_scale(cr, 72.0 / layout.dpiX, 72.0 / layout.dpiY);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_show_page(cr);
  // Read before cr is destroyed; it also carries an error of the image surface.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  if (status != CAIRO_STATUS_SUCCESS) {
    m_error = cairo_status_to_string(status);
    return false;
  }
  if (!Check()) return false;
  ++m_pages;
  return true;
}

bool PdfDocument::Finish() {
  if (!Check()) return false;
  cairo_surface_finish(m_surface);
  return Check();
}

}  // namespace platform::print
