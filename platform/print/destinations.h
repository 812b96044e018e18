// SPDX-License-Identifier: GPL-3.0-or-later
// Where a document can go: CUPS's destinations and the built-in "Save as PDF",
// and the paper each one prints on. Internal to the print area.
#pragma once

#include <string>
#include <vector>

namespace platform::print {

// The built-in destination's name as the dialog and the device names show it.
inline constexpr const char* kSaveAsPdfName = "Save as PDF";

struct Destination {
  std::string name;        // CUPS queue name, or kSaveAsPdfName
  std::string info;        // what the dialog shows (the queue's description)
  bool builtinPdf{false};
  bool isDefault{false};
};

// Sizes in hundredths of a millimetre, portrait; margins are what the
// destination cannot print on.
struct Paper {
  std::string media;  // PWG name such as "iso_a4_210x297mm"
  int width{21000};
  int length{29700};
  int left{0};
  int bottom{0};
  int right{0};
  int top{0};
  int dpiX{300};
  int dpiY{300};
};

// CUPS's destinations (none when no server answers), then "Save as PDF".
// Exactly one entry is the default: CUPS's default, else "Save as PDF".
std::vector<Destination> ListDestinations();

// The destination's default paper and resolution; A4 at 300 dpi without
// margins for "Save as PDF" or when CUPS tells nothing.
Paper PaperOf(const Destination& destination);

}  // namespace platform::print
