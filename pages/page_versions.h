// SPDX-License-Identifier: GPL-3.0-or-later
// The earlier versions of a page file, which a parent can bring back: every
// save that changes a page keeps the file it replaces in
// "<save folder>/history/pageNN/", named by the time (UTC) it was kept,
// "20270103T105038.sav", with "-2", "-3", ... when more fall in one second.
// The newest MostVersions of each page stay. The folders are the album's
// own, private to the user: a link or anything else planted at their names
// is never followed.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct PageVersion {
  std::string name;  // "20270103T105038" or "20270103T105038-2"
  std::string path;  // host path of its file
};

class CPageVersions {
 public:
  static constexpr size_t MostVersions = 20;

  // `saveFolder` is the host path of the page files' folder.
  CPageVersions(const std::string& saveFolder, int page);

  // The kept versions, newest first.
  std::vector<PageVersion> List() const;
  // Where a version kept now goes, its folders made: a name after every kept
  // one, even when the clock went back. Empty, with `problem` in the
  // system's words, when the folder can't be used.
  std::string NewVersionPath(std::time_t now, std::string& problem) const;
  // Removes the oldest versions beyond MostVersions.
  void RemoveOldest() const;

  const std::string& Folder() const { return m_folder; }

  // True for a name of a version ("20270103T105038", "20270103T105038-2").
  static bool IsVersionName(std::string_view name);

 private:
  // The page's folder when it and "history" are real folders of the user's
  // that no one else may write (made so with `create`), else empty.
  std::string OwnFolder(bool create) const;

  std::string m_saveFolder;  // whole
  std::string m_pageName;
  std::string m_folder;
};
