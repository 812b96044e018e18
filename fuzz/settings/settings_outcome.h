// SPDX-License-Identifier: GPL-3.0-or-later
// What every answer of the settings reader must look like, whatever it read:
// either the album runs, or it ends with the help, the version or one error
// line naming the program, in which nothing from outside acts on a terminal.
#pragma once

#include <string>

#include "settings/album_settings.h"

namespace fuzz {

inline void CheckSettingsOutcome(const SettingsOutcome& outcome) {
  const bool answered = !outcome.run && outcome.exitCode == 0 && !outcome.output.empty() && outcome.error.empty();
  const bool refused = !outcome.run && outcome.exitCode == 2 && outcome.error.starts_with("gumleaf5: ");
  const bool runs = outcome.run && outcome.exitCode == 0 && outcome.output.empty() && outcome.error.empty();
  if (!answered && !refused && !runs) __builtin_trap();
  for (const char c : outcome.error)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) __builtin_trap();
}

}  // namespace fuzz
