// SPDX-License-Identifier: GPL-3.0-or-later
#include <time.h>

#include "platform/media/media.h"

DWORD timeGetTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Cutting to 32 bits makes the count wrap; unsigned subtraction of two readings still works
  // across it.
  return static_cast<DWORD>(ms);
}
