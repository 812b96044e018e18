// SPDX-License-Identifier: GPL-3.0-or-later
// The album folder of one user: $XDG_DATA_HOME/gumleaf5 (~/.local/share/gumleaf5),
// where the album keeps its pages and options, with links to the installed
// pictures and song so that the album finds everything in its current
// directory, as in the build's program directory.
#pragma once

#include <string>

namespace launcher {

// The user's data home as the XDG base directories define it; empty when
// neither XDG_DATA_HOME nor a home directory is known.
std::string DataHome();

// Makes the folder if needed and links `installedData`'s data5 and song into
// it. It must be the user's own, private folder, and every folder above it up
// to / the user's or root's and writable by nobody else (or root's and
// sticky, as /tmp), so that nobody else can swap anything on the way; missing
// folders are made only inside such folders, never in another user's home.
// An open descriptor of the folder, the one that was checked, or -1 with the
// reason in `error`.
int PrepareAlbumFolder(const std::string& dataHome, const std::string& installedData, std::string& error);

}  // namespace launcher
