// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/page_versions.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr std::string_view VersionEnding = ".sav";
constexpr size_t StampLength = 15;  // YYYYMMDDTHHMMSS
constexpr size_t LongestCounter = 6;

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stamp and the counter of a version name; a name without a counter is the first of its second.
std::pair<std::string, long> OrderOf(std::string_view name) {
  const std::string stamp{name.substr(0, StampLength)};
  if (name.size() == StampLength) return {stamp, 1};
  return {stamp, std::stol(std::string{name.substr(StampLength + 1)})};
}

std::string NameOf(const std::string& stamp, long counter) {
  return counter <= 1 ? stamp : stamp + "-" + std::to_string(counter);
}

// A folder of the album's own at `path`: made when missing, and used only
// when it is a real folder of this user's, not a link.
bool OwnFolder(const std::string& path, std::string& problem) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = std::strerror(errno);
    return false;
  }
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
    problem = "\"" + path + "\" is not a folder of the album's own";
    return false;
  }
  return true;
}

}  // namespace

CPageVersions::CPageVersions(const std::string& saveFolder, int page) : m_history{saveFolder + "/history"} {
  char name[16];
  std::snprintf(name, sizeof name, "page%02d", page);
  m_folder = m_history + "/" + name;
}

bool CPageVersions::IsVersionName(std::string_view name) {
  if (name.size() < StampLength) return false;
  const std::string_view stamp = name.substr(0, StampLength);
  if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != 'T' || !AllDigits(stamp.substr(9))) return false;
  if (name.size() == StampLength) return true;
  const std::string_view counter = name.substr(StampLength + 1);
  return name[StampLength] == '-' && AllDigits(counter) && counter.size() <= LongestCounter && counter[0] != '0' &&
         counter != "1";
}

std::vector<PageVersion> CPageVersions::List() const {
  std::vector<PageVersion> versions;
  DIR* folder = opendir(m_folder.c_str());
  if (!folder) return versions;
  while (const dirent* entry = readdir(folder)) {
    std::string_view name{entry->d_name};
    if (!name.ends_with(VersionEnding)) continue;
    name.remove_suffix(VersionEnding.size());
    if (!IsVersionName(name)) continue;
    const std::string path = m_folder + "/" + entry->d_name;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    versions.push_back({std::string{name}, path});
  }
  closedir(folder);
  std::sort(versions.begin(), versions.end(),
            [](const PageVersion& a, const PageVersion& b) { return OrderOf(a.name) > OrderOf(b.name); });
  return versions;
}

std::string CPageVersions::NewVersionPath(std::time_t now, std::string& problem) const {
  if (!OwnFolder(m_history, problem) || !OwnFolder(m_folder, problem)) return {};
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
  std::pair<std::string, long> next{stamp, 1};
  const std::vector<PageVersion> kept = List();
  if (!kept.empty()) {
    const std::pair<std::string, long> newest = OrderOf(kept.front().name);
    if (newest >= next) next = {newest.first, newest.second + 1};
  }
  // A name taken by anything else (not a version file) is passed over.
  for (;; ++next.second) {
    const std::string path = m_folder + "/" + NameOf(next.first, next.second) + std::string{VersionEnding};
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return path;
  }
}

void CPageVersions::RemoveOldest() const {
  const std::vector<PageVersion> kept = List();
  for (size_t i = MostVersions; i < kept.size(); ++i) std::remove(kept[i].path.c_str());
}
