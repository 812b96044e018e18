// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog the user sees: the destinations to choose from, the
// orientation, Print and Cancel; a modal dialog of the layer over its owner.
// Internal to the print area.
#pragma once

#include <optional>
#include <vector>

#include "platform/print/destinations.h"
#include "platform/types.h"

namespace platform::print {

struct PrintChoice {
  size_t destination{0};  // index into the list shown
  short orientation{1};   // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
};

enum class DialogOutcome { Print, Cancelled, Failed };

// Shows the dialog with `choice` preselected and updates it on Print.
DialogOutcome RunPrintDialog(HWND owner, const std::vector<Destination>& destinations, PrintChoice& choice);

}  // namespace platform::print
