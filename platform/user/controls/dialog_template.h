// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an in-memory dialog template (the standard form, not the extended
// one) and converting its dialog units to pixels. Internal to the controls.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

struct DialogItemTemplate {
  DWORD style{0};
  DWORD exStyle{0};
  short x{0}, y{0}, cx{0}, cy{0};
  WORD id{0};
  std::string className;  // ordinals become their class names ("Button", ...)
  std::string text;       // UTF-8; empty for a resource-ordinal title
};

struct DialogTemplate {
  DWORD style{0};
  DWORD exStyle{0};
  short x{0}, y{0}, cx{0}, cy{0};
  std::string className;  // empty: the dialog class
  std::string title;
  bool hasFont{false};
  WORD pointSize{0};
  std::string faceName;
  std::vector<DialogItemTemplate> items;
};

// Parses a template of at most `bytes.size()` bytes; nothing when it is cut
// short, names a menu (dialogs here have none) or is not word-aligned.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes);

// Horizontal and vertical dialog base units (average character width, height).
struct BaseUnits {
  int x{8};
  int y{16};
};

struct PixelRect {
  int x{0}, y{0}, width{0}, height{0};
};

// number * numerator / denominator rounded to nearest (halves away from
// zero), -1 when the denominator is 0 or the result does not fit: MulDiv.
int RoundedMulDiv(int number, int numerator, int denominator);

// Dialog units to pixels, rounded as MulDiv rounds.
PixelRect DialogUnitsToPixels(short x, short y, short cx, short cy, BaseUnits units);

}  // namespace platform::controls
