#include "platform/backend/backend.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::backend {
namespace {

std::mutex driverMutex;
std::unique_ptr<Driver> driver;

std::unique_ptr<Driver> CreateNamed(const char* name) {
  if (std::strcmp(name, "headless") == 0) return CreateHeadlessDriver();
  if (std::strcmp(name, "sdl") == 0) return CreateSdlDriver();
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
    if (!driver) driver = CreateSdlDriver();
  }
  return *driver;
}

void ShutdownDriver() {
  std::lock_guard lock{driverMutex};
  driver.reset();
}

}  // namespace platform::backend
