// SPDX-License-Identifier: GPL-3.0-or-later
// Where the layer keeps what processes of the same user share. Internal to
// the layer: the named mutexes and the window layer's sockets live there.
#pragma once

#include <string>

namespace platform::kernel {

// The directory, private to this user, for the named mutexes' lock files
// (with their shared sections) and the window layer's sockets. It is
// $XDG_RUNTIME_DIR/gumleaf, or /tmp/gumleaf-<uid> when that is unset or not
// absolute; created 0700 if missing, and refused (empty result) unless it is
// a real directory, not a link, owned by the user and closed to everyone
// else; the reason for a refusal is told once on standard error.
std::string PrivateRuntimeDirectory();

// Tells once on standard error that the single-instance guard is off for
// `reason`: a path in or at the private directory and what is wrong with it.
void ReportGuardOff(const std::string& reason);

}  // namespace platform::kernel
