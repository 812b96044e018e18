// SPDX-License-Identifier: GPL-3.0-or-later
// Devices other than the screen that a DC can draw on, such as a printer's
// page: the device owns a 32-bit raster and answers GetDeviceCaps itself.
// Internal to the layer.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"

namespace platform::gdi {

class RasterDevice {
 public:
  virtual ~RasterDevice() = default;

  // The raster that drawing through the DC lands on; the device may swap it
  // between pages, and it must stay valid until then.
  virtual Surface* Raster() = 0;

  // GetDeviceCaps for this device.
  virtual int DeviceCaps(int index) const = 0;
};

// A DC drawing on the device; DeleteDC destroys both.
HDC CreateDeviceDC(std::unique_ptr<RasterDevice> device);

// The device behind a DC made by CreateDeviceDC, or null for any other handle.
RasterDevice* DeviceOfDC(HDC dc);

}  // namespace platform::gdi
