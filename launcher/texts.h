// SPDX-License-Identifier: GPL-3.0-or-later
// The gumleaf5 command's texts in the interface language the album uses too,
// from launcher/strings.rc and the po/ catalogues (generated at build time).
#pragma once

#include <span>
#include <string>

#include "launcher/string_ids.h"
#include "platform/resources/string_lookup.h"

namespace launcher {

std::span<const platform::StringTable> StringTables();

// A text whose entry is a printf format, filled in.
template <typename... Args>
std::string Text(UINT id, Args... args) {
  const std::string format{platform::FindText(StringTables(), id).value_or(std::string_view{})};
  return platform::FilledIn(format, args...);
}

}  // namespace launcher
