// SPDX-License-Identifier: GPL-3.0-or-later
// A parent's commands on the kept versions of a page, run from the command
// line instead of the album and only while no album runs.
#pragma once

#include "settings/album_settings.h"

// Lists or restores as `command` says; the exit code: 0 done, 1 refused or
// failed, 2 no version of the name asked for.
int RunPageCommand(const PageCommand& command);
