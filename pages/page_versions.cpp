// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/page_versions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "pages/rescue_place.h"
#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;

// Keeps one page's versions in order by their names alone: a stamp of fixed width and an optional
// counter become a pair, which List sorts by and NewVersionPath raises. List, NewVersionPath and
// RemoveOldest reach the files through OwnFolder, so a folder that can't be used gives no versions
// and no path. Nothing is remembered between calls; the folder is read anew each time.
// NewVersionPath only picks a free path and leaves making the file to its caller.
constexpr std::string_view VersionEnding = ".sav";
constexpr size_t StampLength = 15;  // YYYYMMDDTHHMMSS
// Six digits fit any long, so std::stol in OrderOf can't overflow on a name that IsVersionName let
// through.
constexpr size_t LongestCounter = 6;

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stamp and the counter of a version name; a name without a counter is the first of its second.
std::pair<std::string, long> OrderOf(std::string_view name) {
  const std::string stamp{name.substr(0, StampLength)};
  if (name.size() == StampLength) return {stamp, 1};
  // Needs a name that passed IsVersionName, as std::stol throws without digits. Compared as a
  // number, "-10" comes after "-9"; as text it would come before.
  return {stamp, std::stol(std::string{name.substr(StampLength + 1)})};
}

std::string NameOf(const std::string& stamp, long counter) {
  return counter <= 1 ? stamp : stamp + "-" + std::to_string(counter);
}

bool Taken(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  // A link counts as taken even when its target is missing. A status that can't be found out
  // counts as free, or the endless loop in NewVersionPath might never stop.
  return fs::status_known(status) && status.type() != fs::file_type::not_found;
}

}  // namespace

CPageVersions::CPageVersions(const std::string& saveFolder, int page) : m_saveFolder{WholePath(saveFolder)} {
  char name[16];
  std::snprintf(name, sizeof name, "page%02d", page);
  m_pageName = name;
  m_folder = m_saveFolder + "/history/" + m_pageName;
}

std::string CPageVersions::OwnFolder(bool create) const {
  if (m_saveFolder.empty()) return {};
  const std::string history = PrivateUserFolder(m_saveFolder, "history", create);
  return history.empty() ? std::string{} : PrivateUserFolder(history, m_pageName, create);
}

bool CPageVersions::IsVersionName(std::string_view name) {
  if (name.size() < StampLength) return false;
  const std::string_view stamp = name.substr(0, StampLength);
  if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != 'T' || !AllDigits(stamp.substr(9))) return false;
  if (name.size() == StampLength) return true;
  const std::string_view counter = name.substr(StampLength + 1);
  // "-1" and leading zeros are refused, so each pair of stamp and counter has one spelling.
  // AllDigits fails on an empty counter before counter[0] is read.
  return name[StampLength] == '-' && AllDigits(counter) && counter.size() <= LongestCounter && counter[0] != '0' &&
         counter != "1";
}

std::vector<PageVersion> CPageVersions::List() const {
  std::vector<PageVersion> versions;
  const std::string folder = OwnFolder(false);
  if (folder.empty()) return versions;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    std::string_view name{file};
    if (!name.ends_with(VersionEnding)) continue;
    name.remove_suffix(VersionEnding.size());
    std::error_code statusError;
    // The entry's own status is asked for, not its target's, so a link is left out.
    if (!IsVersionName(name) || !fs::is_regular_file(entry.symlink_status(statusError))) continue;
    versions.push_back({std::string{name}, entry.path().string()});
  }
  std::sort(versions.begin(), versions.end(),
            [](const PageVersion& a, const PageVersion& b) { return OrderOf(a.name) > OrderOf(b.name); });
  return versions;
}

std::string CPageVersions::NewVersionPath(std::time_t now, std::string& problem) const {
  const std::string folder = OwnFolder(true);
  if (folder.empty()) {
    problem = "\"" + m_folder + "\" can't be made, or is no private folder of the user's";
    return {};
  }
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
  std::pair<std::string, long> next{stamp, 1};
  const std::vector<PageVersion> kept = List();
  if (!kept.empty()) {
    const std::pair<std::string, long> newest = OrderOf(kept.front().name);
    // With "20270103T105038-2" as the newest, a save in that second, or with the clock set back
    // before it, gets "20270103T105038-3".
    if (newest >= next) next = {newest.first, newest.second + 1};
  }
  // A name taken by anything else (not a version file) is passed over.
  for (;; ++next.second) {
    const std::string path = folder + "/" + NameOf(next.first, next.second) + std::string{VersionEnding};
    if (!Taken(path)) return path;
  }
}

void CPageVersions::RemoveOldest() const {
  const std::vector<PageVersion> kept = List();
  std::error_code error;
  // The list is newest first: of 22 versions, those at 20 and 21 go. A file that can't be removed
  // is passed over.
  for (size_t i = MostVersions; i < kept.size(); ++i) fs::remove(kept[i].path, error);
}
