// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "platform/kernel/kernel.h"
#include "platform/win32_extensions.h"

std::string ToHostPath(std::string_view path) {
  std::string host{path};
  std::replace(host.begin(), host.end(), '\\', '/');
  return host;
}
