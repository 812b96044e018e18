// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the program and of the tests that use a real display.
#include "platform/backend/backend.h"

namespace platform::backend {

namespace {
constexpr DriverEntry kDrivers[] = {
    {"sdl", &CreateSdlDriver},
    {"headless", &CreateHeadlessDriver},
};
}  // namespace

std::span<const DriverEntry> LinkedDrivers() { return kDrivers; }

}  // namespace platform::backend
