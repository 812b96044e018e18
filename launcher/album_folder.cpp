// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/album_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "launcher/texts.h"

namespace launcher {
namespace {

constexpr char FolderName[] = "gumleaf5";
constexpr const char* InstalledEntries[] = {"data5", "Gumleaf5.mid"};

constexpr int MostLinksFollowed = 40;
// The folders on the way are only passed through, as a path lookup does: a
// folder the user may enter but not list (mode 711) is no obstacle.
constexpr int WalkFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A text whose last %s is the system's reason for the failure just now.
template <typename... Args>
std::string Failed(UINT id, Args... args) {
  return Text(id, args..., std::strerror(errno));
}

std::string UserName(uid_t uid) {
  const struct passwd* user = getpwuid(uid);
  return user && user->pw_name ? std::string{user->pw_name} + " (uid " + std::to_string(uid) + ")"
                               : "uid " + std::to_string(uid);
}

std::string Mode(const struct stat& status) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  return mode;
}

// Why the folder at `path`, on the way to the album folder, could be changed
// by someone else (then what lies below it could be swapped), or empty: it
// must be root's or ours, and writable by its owner alone, unless it is a
// sticky folder of root's such as /tmp, where nobody can rename what is
// another's. The rule of OpenSSH's StrictModes.
std::string Untrusted(const std::string& path, const struct stat& status) {
  if (!S_ISDIR(status.st_mode)) return Text(IDS_NOT_A_FOLDER, path.c_str());
  if (status.st_uid != 0 && status.st_uid != geteuid())
    return Text(IDS_ON_THE_WAY_NOT_YOURS, path.c_str(), UserName(status.st_uid).c_str());
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !(status.st_uid == 0 && (status.st_mode & S_ISVTX)))
    return Text(IDS_ON_THE_WAY_WRITABLE, path.c_str(), Mode(status).c_str());
  return {};
}

// Why the album folder itself is not ours alone, or empty.
std::string NotPrivate(const std::string& path, const struct stat& status) {
  if (S_ISLNK(status.st_mode)) return Text(IDS_ALBUM_FOLDER_LINK, path.c_str());
  if (!S_ISDIR(status.st_mode)) return Text(IDS_NOT_A_FOLDER, path.c_str());
  if (status.st_uid != geteuid()) return Text(IDS_ALBUM_FOLDER_NOT_YOURS, path.c_str(), UserName(status.st_uid).c_str());
  if (status.st_mode & (S_IWGRP | S_IWOTH)) return Text(IDS_ALBUM_FOLDER_WRITABLE, path.c_str(), Mode(status).c_str());
  return {};
}

std::string LinkTarget(int folder, const char* name) {
  std::vector<char> buffer(4096);
  const ssize_t length = readlinkat(folder, name, buffer.data(), buffer.size());
  // readlinkat writes no terminating zero, so the length sets the end. A failed read gives an
  // empty string, which matches no target, and the link is replaced.
  return length < 0 ? std::string{} : std::string(buffer.data(), static_cast<size_t>(length));
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> names;
  for (size_t start = 0; start <= path.size();) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) names.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return names;
}

// Walks from / to `dataHome` by descriptors, checking every folder on the way
// and making the missing ones (private, as the XDG base directories ask) only
// inside folders that passed; links are followed from folders that passed.
// The data home's descriptor, or -1 with the reason in `error`.
int OpenTrustedFolder(const std::string& dataHome, std::string& error) {
  int folder = open("/", WalkFlags);
  std::string path = "/";
  struct stat status {};
  if (folder < 0 || fstat(folder, &status) != 0) {
    error = Failed(IDS_CANNOT_OPEN_ROOT);
    if (folder >= 0) close(folder);
    return -1;
  }
  if (error = Untrusted(path, status); !error.empty()) {
    close(folder);
    return -1;
  }
  std::vector<std::string> left = Components(dataHome);
  std::reverse(left.begin(), left.end());  // the next name at the back
  int links = 0;
  const auto below = [&](const std::string& name) { return (path == "/" ? "" : path) + "/" + name; };
  while (!left.empty()) {
    const std::string name = left.back();
    left.pop_back();
    if (name == ".") continue;
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || mkdirat(folder, name.c_str(), 0700) != 0) {
        error = Failed(errno == ENOENT ? IDS_CANNOT_MAKE : IDS_CANNOT_LOOK_AT, below(name).c_str());
        close(folder);
        return -1;
      }
    } else if (S_ISLNK(status.st_mode)) {
      const std::string target = LinkTarget(folder, name.c_str());
      if (target.empty() || ++links > MostLinksFollowed) {
        error = Text(IDS_LINK_LEADS_NOWHERE, below(name).c_str());
        close(folder);
        return -1;
      }
      const std::vector<std::string> parts = Components(target);
      left.insert(left.end(), parts.rbegin(), parts.rend());
      if (target[0] == '/') {
        close(folder);
        folder = open("/", WalkFlags);
        path = "/";
        if (folder < 0) {
          error = Failed(IDS_CANNOT_OPEN_ROOT);
          return -1;
        }
      }
      continue;
    }
    const int next = openat(folder, name.c_str(), WalkFlags | O_NOFOLLOW);
    close(folder);
    folder = next;
    if (name == "..")
      path = path.substr(0, std::max<size_t>(path.rfind('/'), 1));
    else
      path = below(name);
    if (folder < 0 || fstat(folder, &status) != 0) {
      error = Failed(IDS_CANNOT_OPEN, path.c_str());
      if (folder >= 0) close(folder);
      return -1;
    }
    if (error = Untrusted(path, status); !error.empty()) {
      close(folder);
      return -1;
    }
  }
  return folder;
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
      error = Failed(IDS_CANNOT_LINK, name);
      return false;
    }
    return true;
  }
  if (errno != ENOENT || symlinkat(target.c_str(), folder, name) != 0) {
    error = Failed(IDS_CANNOT_LINK, name);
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
    // Without a usable HOME, the home folder comes from the password database entry of the
    // effective user.
    const struct passwd* user = getpwuid(geteuid());
    home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
  }
  return home ? std::string{home} + "/.local/share" : std::string{};
}

int PrepareAlbumFolder(const std::string& dataHome, const std::string& installedData, std::string& error) {
  if (dataHome.empty() || dataHome[0] != '/') {
    error = Text(IDS_NO_HOME);
    return -1;
  }
  const int parent = OpenTrustedFolder(dataHome, error);
  if (parent < 0) return -1;
  const std::string path = (dataHome.back() == '/' ? dataHome : dataHome + "/") + FolderName;
  struct stat status {};
  if (fstatat(parent, FolderName, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT || mkdirat(parent, FolderName, 0700) != 0 ||
        fstatat(parent, FolderName, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      error = Failed(IDS_CANNOT_MAKE, path.c_str());
      close(parent);
      return -1;
    }
  }
  if (error = NotPrivate(path, status); !error.empty()) {
    close(parent);
    return -1;
  }
  const int folder = openat(parent, FolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  close(parent);
  // The same folder as examined, or something swapped in since.
  struct stat opened {};
  if (folder < 0 || fstat(folder, &opened) != 0 || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
    error = folder < 0 ? Failed(IDS_CANNOT_OPEN, path.c_str()) : Text(IDS_CHANGED_WHILE_CHECKED, path.c_str());
    if (folder >= 0) close(folder);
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
