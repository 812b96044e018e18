// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text cut into runs of one writing direction, in the order they
// stand on the screen (the Unicode bidirectional algorithm, through FriBidi),
// so that each run can be shaped on its own in its direction.
#pragma once

#include <string_view>
#include <vector>

namespace platform::backend {

struct BidiRun {
  std::string_view text;  // a part of the line, in logical order
  bool rightToLeft{false};
  // The ISO 15924 script of a right-to-left run ("Arab", "Hebr"), which the
  // shaper needs to join its letters; "Zzzz" (to be guessed) otherwise.
  const char* script{"Zzzz"};
};

// The runs of `utf8` from left to right. A line with no right-to-left letter
// is one left-to-right run; `rightToLeftParagraph` makes the line's own
// direction right to left (the interface language is written so).
std::vector<BidiRun> VisualRuns(std::string_view utf8, bool rightToLeftParagraph);

}  // namespace platform::backend
