// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's own string tables, generated at build time from
// layer_strings.rc and the po/ catalogues.
#pragma once

#include <span>

#include "platform/resources/string_table.h"

namespace platform {

std::span<const StringTable> LayerStringTables();

}  // namespace platform
