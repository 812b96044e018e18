// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/backend.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::backend {
namespace {

std::mutex driverMutex;
// Never destroyed: a program's static objects release their cursors, windows
// and DCs at exit, after every ordinary static of the layer may be gone.
Driver* driver{nullptr};

Driver* CreateNamed(const char* name) {
  for (const DriverEntry& entry : LinkedDrivers())
    if (std::strcmp(name, entry.name) == 0) return entry.create().release();
  return nullptr;
}

}  // namespace

bool SelectDriver(const char* name) {
  std::lock_guard lock{driverMutex};
  if (driver) return false;
  driver = CreateNamed(name);
  return driver != nullptr;
}

Driver& CurrentDriver() {
  std::lock_guard lock{driverMutex};
  if (!driver) {
    const char* name = std::getenv("GUMLEAF_BACKEND");
    if (name) driver = CreateNamed(name);
    if (!driver) driver = LinkedDrivers().front().create().release();
  }
  return *driver;
}

void ShutdownDriver() {
  std::lock_guard lock{driverMutex};
  delete driver;
  driver = nullptr;
}

}  // namespace platform::backend
