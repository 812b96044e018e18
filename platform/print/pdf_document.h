// SPDX-License-Identifier: GPL-3.0-or-later
// A PDF document built page by page from page rasters with cairo, kept in
// memory until it is sent or saved. Internal to the print area.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/surface.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::print {

// Where a raster goes on its sheet: the sheet's size in points, the raster's
// top-left corner on it in points, and its resolution.
struct PageLayout {
  double sheetWidth{595.0};
  double sheetHeight{842.0};
  double rasterLeft{0.0};
  double rasterTop{0.0};
  int dpiX{300};
  int dpiY{300};
};

class PdfDocument {
 public:
  PdfDocument();
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Adds one page showing the raster pixel for pixel (no smoothing).
  bool AddPage(const gdi::Surface& raster, const PageLayout& layout);
  // Ends the document; its bytes are complete only after this succeeded.
  bool Finish();

  int PageCount() const { return m_pages; }
  const std::vector<unsigned char>& Bytes() const { return m_bytes; }
  const std::string& Error() const { return m_error; }

 private:
  bool Check();

  std::vector<unsigned char> m_bytes;
  cairo_surface_t* m_surface{nullptr};
  int m_pages{0};
  std::string m_error;
};

}  // namespace platform::print
