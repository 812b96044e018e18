// SPDX-License-Identifier: GPL-3.0-or-later
// What the layer knows of global blocks beyond the Win32 calls.
#pragma once

#include <cstddef>

namespace platform::kernel {

// How many bytes of a global block lie at and after `address`; false when the
// address is in no block. Lets readers of in-memory structures stay inside.
bool GlobalBlockExtent(const void* address, size_t& bytesFromAddress);

}  // namespace platform::kernel
