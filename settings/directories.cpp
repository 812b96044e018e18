// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/directories.h"

#include <vector>

#include "platform/win32.h"

// Filled by the start-up from the current directory.
std::string ApplicationDirectory;

void ReadApplicationDirectory() {
  DWORD size = GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return;
  std::vector<char> buffer(size, '\0');
  if (GetCurrentDirectoryA(size, buffer.data()) == 0) return;
  ApplicationDirectory = buffer.data();
}
