// SPDX-License-Identifier: GPL-3.0-or-later
// Hooks for the tests of printing and of what the program prints. The
// program itself never calls these.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform::print::testing {

// A portrait "Save as PDF" printer DC whose printable area is exactly width x
// height device pixels.
HDC CreatePdfPrinterDC(int width, int height);
// A pixel (0x00RRGGBB) of the page being drawn on a printer DC; 0 outside a
// page or the page's raster.
uint32_t PagePixel(HDC printer, int x, int y);
// Where the last "Save as PDF" through this printer DC went; empty when none
// has.
std::string SavedPdfPath(HDC printer);

}  // namespace platform::print::testing
