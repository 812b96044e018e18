// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes for the dialog templates: the first four are the system's
// dialog base units, from which the help dialog's template is built and then
// read back as the dialog manager reads it (it must come back whole); the
// rest is read as a template of its own.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/user/controls/dialog_template.h"
#include "settings/dialog_template.h"

namespace {

using platform::controls::BaseUnits;
using platform::controls::DialogTemplate;
using platform::controls::DialogUnitsToPixels;
using platform::controls::ParseDialogTemplate;

void ToPixels(const DialogTemplate& dialog, BaseUnits units) {
  DialogUnitsToPixels(dialog.x, dialog.y, dialog.cx, dialog.cy, units);
  for (const auto& item : dialog.items) DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, units);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool filled = (FillDialogTemplateTable(), true);
  (void)filled;
  if (size < 4) return 0;
  LONG baseUnits;
  std::memcpy(&baseUnits, data, sizeof baseUnits);
  const BaseUnits units{LOWORD(baseUnits), HIWORD(baseUnits)};

  std::vector<BYTE> block(DialogTemplateBlockSize);
  if (size_t written = WriteDialogTemplate(0, baseUnits, block)) {
    auto built = ParseDialogTemplate({block.data(), written});
    if (!built || built->items.size() != 1 || built->items[0].id != IDOK || built->items[0].text != "&OK")
      __builtin_trap();
    ToPixels(*built, units);
  }

  // A vector's storage is aligned as templates must be.
  const std::vector<BYTE> raw(data + 4, data + size);
  if (auto parsed = ParseDialogTemplate(raw)) ToPixels(*parsed, units);
  return 0;
}
