// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/rescue_place.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/win32.h"

namespace {

// Works out where a rescued page goes and what its file is called. RescueFolder makes the save
// folder's path whole before turning it into a folder name, so that a relative and an absolute
// path to it lead to the same place. An empty string stands for a place that can't be used, and
// RescueFolders leaves those out.
constexpr std::string_view PageFileEnding = ".sav";

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// One folder name for a whole path, told apart from every other path.
std::string FolderNameFor(const std::string& path) {
  std::string name;
  for (char c : path) {
    // Without this, "/a%2Fb" and "/a/b" would both become "%2Fa%2Fb"; now the first gives
    // "%2Fa%252Fb".
    if (c == '%') name += "%25";
    else if (c == '/') name += "%2F";
    else name += c;
  }
  return name;
}

std::string StateHome() {
  // A relative path counts as unset, and HOME is tried next.
  if (const char* state = std::getenv("XDG_STATE_HOME"); IsAbsolute(state)) return state;
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return std::string{home} + "/.local/state";
  return {};
}

}  // namespace

std::string RescuedFileName(const std::string& pageFile) {
  // Without a "/", npos + 1 wraps to 0 and the whole string is the name.
  std::string name = pageFile.substr(pageFile.find_last_of('/') + 1);
  if (name.size() > PageFileEnding.size() && name.ends_with(PageFileEnding))
    name.resize(name.size() - PageFileEnding.size());
  return name + ".rescued.sav";
}

std::string WholePath(const std::string& path) {
  if (path.empty()) return {};
  std::error_code error;
  const std::string whole = std::filesystem::absolute(path, error).lexically_normal().string();
  return error ? std::string{} : whole;
}

std::string RescueFolder(const std::string& saveFolder, int place, bool create) {
  // The save folder is given back as it came, neither checked nor made, even with `create`.
  if (place == 0) return saveFolder;
  const std::string absolute = WholePath(saveFolder);
  if (absolute.empty()) return {};
  const std::string base = place == 1 ? StateHome() : UserRuntimeFolder();
  const std::string own = PrivateUserFolder(base, place == 1 ? "gumleaf5" : "rescued", create);
  return own.empty() ? std::string{} : PrivateUserFolder(own, FolderNameFor(absolute), create);
}

std::vector<std::string> RescueFolders(const std::string& saveFolder) {
  std::vector<std::string> folders;
  for (int place = 0; place < RescuePlaceCount; ++place)
    if (std::string folder = RescueFolder(saveFolder, place, false); !folder.empty()) folders.push_back(folder);
  return folders;
}
