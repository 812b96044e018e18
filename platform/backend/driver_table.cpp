// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the program and of the tests that use a real display.
#include "platform/backend/backend.h"

namespace platform::backend {

namespace {
constexpr DriverEntry kDrivers[] = {
    {"sdl", &CreateSdlDriver},
    {"headless", &CreateHeadlessDriver},
};
constexpr AudioOutputEntry kAudioOutputs[] = {
    {"sdl", &OpenSdlAudioOutput},
    {"headless", &OpenRecordingAudioOutput},
};
}  // namespace

std::span<const DriverEntry> LinkedDrivers() { return kDrivers; }
std::span<const AudioOutputEntry> LinkedAudioOutputs() { return kAudioOutputs; }

}  // namespace platform::backend
