// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/album_directory.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

using ReplacementFileTest = AlbumDirTest;

// Checks that replacing a file either puts the whole new contents in place or leaves the old file
// alone, with nothing stray beside it. Replace writes through the stream and commits; Entries
// takes a picture of the current folder, and the tests compare such pictures from before and
// after.
const std::string NewContents("\x03\0\0\0new", 7);

// Every entry of the current folder: what it is and what it holds.
std::map<std::string, std::string> Entries() {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name == "log.txt") continue;
    // Asked first because the folder and FIFO questions follow links: a link to a folder would
    // otherwise be noted as a folder.
    if (entry.is_symlink()) {
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "folder";
    } else if (entry.is_fifo()) {
      // Noted without opening it, since opening a FIFO to read waits until someone writes.
      entries[name] = "fifo";
    } else {
      std::ifstream in{name, std::ios::binary};
      entries[name] = std::string{std::istreambuf_iterator<char>(in), {}};
    }
  }
  return entries;
}

bool Replace(const std::string& path, const std::string& text, std::string* reason = nullptr) {
  CReplacementFile file{path};
  bool placed = false;
  if (file.Stream()) {
    // The text is preceded by its length in four bytes, lowest first: "new" gives 3, 0, 0, 0 and
    // three letters, the 7 bytes of NewContents.
    file.Stream()->WriteString(text);
    placed = file.Commit();
  }
  if (reason) *reason = file.FailureReason();
  return placed;
}

TEST_F(ReplacementFileTest, WhatIsPlantedBesideTheFileIsNeitherFollowedNorReused) {
  struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a link to another file",
       [] {
         MakeFile("victim.txt", "precious");
         ASSERT_EQ(symlink("victim.txt", "page01.sav.new"), 0);
       }},
      {"a dangling link", [] { ASSERT_EQ(symlink("made/by/the/link", "page01.sav.new"), 0); }},
      {"a stale file", [] { MakeFile("page01.sav.new", "stale"); }},
      {"a folder", [] { fs::create_directory("page01.sav.new"); }},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("page01.sav.new", 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    c.plant();
    MakeFile("page01.sav", "old");
    // Taken after planting and before saving, with only the page's own entry changed. A reused
    // plant, a file made through the dangling link or a leftover temporary file would each break
    // the match.
    std::map<std::string, std::string> expected = Entries();
    expected["page01.sav"] = NewContents;

    EXPECT_TRUE(Replace(m_dir.string() + "\\page01.sav", "new"));
    EXPECT_EQ(Entries(), expected) << "the save lands, and nothing else changes or stays behind";
  }
}

TEST_F(ReplacementFileTest, AFailedReplacementKeepsTheOldFileAndSaysWhy) {
  MakeFile("page01.sav", "old");
  std::string reason;
  EXPECT_FALSE(Replace(m_dir.string() + "\\nofolder\\page01.sav", "new", &reason));
  EXPECT_EQ(reason, "No such file or directory");

  // A folder stands under the very name the file should get, so the new contents cannot take its
  // place.
  fs::create_directory("page02.sav");
  EXPECT_FALSE(Replace(m_dir.string() + "\\page02.sav", "new", &reason));
  EXPECT_EQ(reason, "Is a directory");

  {
    // The limit of 4 is below the 7 bytes to be written, so the write cannot be completed. The
    // block ends the limit before the folder is looked at.
    FileSizeLimit full{4};
    EXPECT_FALSE(Replace(m_dir.string() + "\\page01.sav", "new", &reason));
  }
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"page01.sav", "old"}, {"page02.sav", "folder"}}));
}

}  // namespace
