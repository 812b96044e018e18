// SPDX-License-Identifier: GPL-3.0-or-later
// Paths on their way to the operating system.
//
// The program names its files from the working directory as
// GetCurrentDirectoryA tells it ("/home/kid/.local/share/gumleaf5\\save5\\...").
// Such names are opened relative to the working directory itself, so the
// album keeps working in the folder it was started in (the launcher checked
// it and entered it by descriptor), even if a folder above it is renamed and
// another put in its place while it runs.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_object.h"
#include "platform/win32_extensions.h"

namespace {

std::mutex namesLock;
std::vector<std::string> workingDirectoryNames;  // as told, seldom more than one

}  // namespace

void platform::kernel::NoteWorkingDirectoryName(const std::string& name) {
  if (name.size() < 2 || name[0] != '/') return;  // "/" is no shorter relative
  std::lock_guard lock{namesLock};
  if (std::find(workingDirectoryNames.begin(), workingDirectoryNames.end(), name) == workingDirectoryNames.end())
    workingDirectoryNames.push_back(name);
}

std::string ToHostPath(std::string_view path) {
  std::string host{path};
  std::replace(host.begin(), host.end(), '\\', '/');
  std::lock_guard lock{namesLock};
  for (const std::string& name : workingDirectoryNames) {
    if (!host.starts_with(name)) continue;
    if (host.size() == name.size()) return ".";
    if (host[name.size()] == '/') return "./" + host.substr(name.size() + 1);
  }
  return host;
}
