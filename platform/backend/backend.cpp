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
  if (std::strcmp(name, "headless") == 0) return CreateHeadlessDriver().release();
  if (std::strcmp(name, "sdl") == 0) return CreateSdlDriver().release();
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
    if (!driver) driver = CreateSdlDriver().release();
  }
  return *driver;
}

void ShutdownDriver() {
  std::lock_guard lock{driverMutex};
  delete driver;
  driver = nullptr;
}

}  // namespace platform::backend
