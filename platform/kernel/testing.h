// SPDX-License-Identifier: GPL-3.0-or-later
// Hooks for the tests of the layer. The program itself never calls these.
#pragma once

#include <string>

namespace platform::kernel::testing {

// Where the private runtime folder goes when $XDG_RUNTIME_DIR is unset (in
// place of /tmp); empty brings /tmp back.
void SetRuntimeFallbackRoot(const std::string& root);

}  // namespace platform::kernel::testing
