// SPDX-License-Identifier: GPL-3.0-or-later
// String resources: the STRINGTABLEs of the program and of the layer, one
// table per language, compiled into the executable from the .rc files and the
// po/ catalogues. Texts are UTF-8, the code page of the ANSI calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/resources/string_lookup.h"
#include "platform/types.h"

namespace platform {

// Adds the program's tables; the generated string source of a program calls
// this from a static initialiser, and tests may call it with their own.
void RegisterStringTables(const StringTable* tables, size_t count);

// The text of a program string in the interface language, the neutral text
// where that language has none; nothing when no table has the id.
std::optional<std::string_view> FindString(UINT id);

// The layer's own texts (message box buttons, the print dialog), by the ids
// of platform/resources/layer_string_ids.h, with the same fallback.
std::string LayerText(UINT id);

// A layer text whose entry is a printf format, filled in.
template <typename... Args>
std::string LayerFormat(UINT id, Args... args) {
  return FilledIn(LayerText(id), args...);
}

}  // namespace platform
