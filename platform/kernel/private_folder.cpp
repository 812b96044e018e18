// SPDX-License-Identifier: GPL-3.0-or-later
// Folders private to the user, made only where the user may make them: in a
// folder of the user's own, or a sticky one such as /tmp, never inside
// another user's folder (root with someone else's HOME would leave folders of
// root's there) and never through a link planted at the name.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/kernel/runtime_directory.h"
#include "platform/win32_extensions.h"

namespace {

bool IsPrivateFolderOfUser(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool TakesFoldersOfUser(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         (status.st_uid == geteuid() || (status.st_mode & S_ISVTX));
}

// Makes the missing folders of an absolute path, each inside a folder of the user's own.
bool MakeFoldersTo(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos || slash + 1 == path.size()) return false;
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  if (!MakeFoldersTo(parent) || stat(parent.c_str(), &status) != 0 || status.st_uid != geteuid()) return false;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string PrivateUserFolder(const std::string& base, const std::string& name, bool create) {
  if (base.empty() || base[0] != '/' || name.empty() || name.find('/') != std::string::npos || name == "." ||
      name == "..")
    return {};
  const std::string folder = base + "/" + name;
  if (create && MakeFoldersTo(base) && TakesFoldersOfUser(base)) mkdir(folder.c_str(), 0700);
  return IsPrivateFolderOfUser(folder) ? folder : std::string{};
}

std::string UserRuntimeFolder() { return platform::kernel::PrivateRuntimeDirectory(); }
