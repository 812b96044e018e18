// Windows multimedia: the system time in milliseconds.
#pragma once

#include "platform/types.h"

// Milliseconds since the system started, from a monotonic clock; wraps after 2^32.
DWORD timeGetTime();
