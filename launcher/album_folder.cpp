// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/album_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace launcher {
namespace {

constexpr char FolderName[] = "gumleaf5";
constexpr const char* InstalledEntries[] = {"data5", "Gumleaf5.mid"};

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// mkdir -p, new folders private as the XDG base directories ask.
bool MakeParents(const std::string& path, std::string& error) {
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = Reason("cannot make " + part);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

bool WritableByOthers(const struct stat& status) { return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

std::string LinkTarget(int folder, const char* name) {
  std::vector<char> buffer(4096);
  const ssize_t length = readlinkat(folder, name, buffer.data(), buffer.size());
  return length < 0 ? std::string{} : std::string(buffer.data(), static_cast<size_t>(length));
}

// A missing link is made and one to somewhere else (an earlier installation)
// is replaced at once; a real file or folder of that name is the user's own
// choice and stays.
bool LinkInstalled(int folder, const std::string& installedData, const char* name, std::string& error) {
  const std::string target = installedData + "/" + name;
  struct stat status {};
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISLNK(status.st_mode) || LinkTarget(folder, name) == target) return true;
    const std::string fresh = std::string{name} + ".new";
    unlinkat(folder, fresh.c_str(), 0);
    if (symlinkat(target.c_str(), folder, fresh.c_str()) != 0 || renameat(folder, fresh.c_str(), folder, name) != 0) {
      error = Reason(std::string{"cannot link "} + name);
      return false;
    }
    return true;
  }
  if (errno != ENOENT || symlinkat(target.c_str(), folder, name) != 0) {
    error = Reason(std::string{"cannot link "} + name);
    return false;
  }
  return true;
}

}  // namespace

std::string DataHome() {
  // Relative values are to be ignored, as the XDG base directories say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const struct passwd* user = getpwuid(geteuid());
    home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
  }
  return home ? std::string{home} + "/.local/share" : std::string{};
}

int PrepareAlbumFolder(const std::string& dataHome, const std::string& installedData, std::string& error) {
  if (dataHome.empty() || dataHome[0] != '/') {
    error = "no home folder is known (set HOME or XDG_DATA_HOME)";
    return -1;
  }
  if (!MakeParents(dataHome, error)) return -1;
  const int parent = open(dataHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat status {};
  if (parent < 0 || fstat(parent, &status) != 0) {
    error = Reason("cannot open " + dataHome);
    if (parent >= 0) close(parent);
    return -1;
  }
  if ((status.st_uid != geteuid() && status.st_uid != 0) || (WritableByOthers(status) && !(status.st_mode & S_ISVTX))) {
    close(parent);
    error = dataHome + " must belong to you and be writable by you alone";
    return -1;
  }
  const std::string path = dataHome + "/" + FolderName;
  if (mkdirat(parent, FolderName, 0700) != 0 && errno != EEXIST) {
    error = Reason("cannot make " + path);
    close(parent);
    return -1;
  }
  const int folder = openat(parent, FolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  close(parent);
  if (folder < 0) {
    error = Reason("cannot open " + path + " (it must be a folder, not a link)");
    return -1;
  }
  if (fstat(folder, &status) != 0 || status.st_uid != geteuid() || WritableByOthers(status)) {
    close(folder);
    error = path + " must be your own folder, writable by you alone";
    return -1;
  }
  for (const char* name : InstalledEntries) {
    if (!LinkInstalled(folder, installedData, name, error)) {
      close(folder);
      error = path + ": " + error;
      return -1;
    }
  }
  return folder;
}

}  // namespace launcher
