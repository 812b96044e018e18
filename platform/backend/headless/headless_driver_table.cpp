// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the programs that never open a display: most tests and the
// fuzz targets, which then link no SDL.
#include "platform/backend/backend.h"

namespace platform::backend {

namespace {
constexpr DriverEntry kDrivers[] = {
    {"headless", &CreateHeadlessDriver},
};
constexpr AudioOutputEntry kAudioOutputs[] = {
    {"headless", &OpenRecordingAudioOutput},
};
}  // namespace

std::span<const DriverEntry> LinkedDrivers() { return kDrivers; }
std::span<const AudioOutputEntry> LinkedAudioOutputs() { return kAudioOutputs; }

}  // namespace platform::backend
