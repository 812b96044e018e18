#include "pages/rescue_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view PageFileEnding = ".sav";

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string here(4096, '\0');
  if (!getcwd(here.data(), here.size())) return {};
  here.resize(here.find('\0'));
  return here + "/" + path;
}

// One folder name for a whole path, told apart from every other path.
std::string FolderNameFor(const std::string& path) {
  std::string name;
  for (char c : path) {
    if (c == '%') name += "%25";
    else if (c == '/') name += "%2F";
    else name += c;
  }
  return name;
}

bool IsFolderOfOwn(const std::string& path, bool privateOnly) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) return false;
  return !privateOnly || (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes the folders of an absolute path that are missing, each only inside a
// folder of the user's own (root with another user's HOME must not plant a
// folder of root's there).
bool MakeFoldersTo(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return false;
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  if (!MakeFoldersTo(parent) || stat(parent.c_str(), &status) != 0 || status.st_uid != geteuid()) return false;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// A folder the user may make a folder of their own in.
bool TakesOwnFolders(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         (status.st_uid == geteuid() || (status.st_mode & S_ISVTX));
}

// base/own/name, own and name private to the user; empty when it can't be used.
std::string PrivateFolder(const std::string& base, const std::string& own, const std::string& name, bool create) {
  const std::string ownFolder = base + "/" + own;
  const std::string folder = ownFolder + "/" + name;
  if (create && MakeFoldersTo(base) && TakesOwnFolders(base)) mkdir(ownFolder.c_str(), 0700);
  // Nothing is made through a link planted at the user's folder, nor in one others may write.
  if (!IsFolderOfOwn(ownFolder, true)) return {};
  if (create) mkdir(folder.c_str(), 0700);
  return IsFolderOfOwn(folder, true) ? folder : std::string{};
}

std::string StateHome() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); IsAbsolute(state)) return state;
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return std::string{home} + "/.local/state";
  return {};
}

}  // namespace

std::string RescuedFileName(const std::string& pageFile) {
  std::string name = pageFile.substr(pageFile.find_last_of('/') + 1);
  if (name.size() > PageFileEnding.size() && name.ends_with(PageFileEnding))
    name.resize(name.size() - PageFileEnding.size());
  return name + ".rescued.sav";
}

std::string RescueFolder(const std::string& saveFolder, int place, bool create) {
  if (place == 0) return saveFolder;
  const std::string absolute = AbsolutePath(saveFolder);
  if (absolute.empty()) return {};
  const std::string name = FolderNameFor(absolute);
  if (place == 1) {
    const std::string state = StateHome();
    return state.empty() ? std::string{} : PrivateFolder(state, "gumleaf5", name, create);
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); IsAbsolute(runtime))
    return PrivateFolder(runtime, "gumleaf5", name, create);
  return PrivateFolder("/tmp", "gumleaf5-" + std::to_string(geteuid()), name, create);
}

std::vector<std::string> RescueFolders(const std::string& saveFolder) {
  std::vector<std::string> folders;
  for (int place = 0; place < RescuePlaceCount; ++place)
    if (std::string folder = RescueFolder(saveFolder, place, false); !folder.empty()) folders.push_back(folder);
  return folders;
}
