// SPDX-License-Identifier: GPL-3.0-or-later
// The device-mode and device-names blocks that the print dialog hands out:
// movable global blocks, as the program's GlobalLock expects. Internal to the
// print area.
#pragma once

#include <optional>

#include "platform/print/destinations.h"
#include "platform/print/print.h"

namespace platform::print {

// The destination's device mode with its paper and resolution.
void FillDevMode(DEVMODEA& mode, const Destination& destination, const Paper& paper, short orientation);
// A new movable block with that device mode; null when no memory is left.
HGLOBAL NewDevModeBlock(const Destination& destination, const Paper& paper, short orientation);
HGLOBAL NewDevNamesBlock(const Destination& destination);

// The destination a device-names block names; nothing when the block is not
// one (bad offsets, no terminating zero inside the block).
std::optional<Destination> DestinationOfDevNames(HGLOBAL devNames);

// The orientation a device mode asks for, when its DM_ORIENTATION field is
// valid and names portrait or landscape.
std::optional<short> OrientationOf(const DEVMODEA* devMode);
// The same read from a block, which is locked and unlocked for it.
std::optional<short> OrientationOfBlock(HGLOBAL devMode);

}  // namespace platform::print
