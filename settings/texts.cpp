// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/texts.h"

std::string LoadText(UINT id) {
  // Room for the longest entry in any language; LoadStringA cuts longer ones cleanly.
  char buffer[4096];
  const int length = LoadStringA(nullptr, id, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(length));
}
