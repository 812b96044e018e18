// SPDX-License-Identifier: GPL-3.0-or-later
// Starting SDL's video and events on a display that somebody sees.
#pragma once

#include <string>

namespace platform::backend {

// False when no display can be opened, with one line of reason in `problem`.
bool StartSdlVideo(std::string& problem);

}  // namespace platform::backend
