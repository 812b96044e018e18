// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/file_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "settings/directories.h"
#include "settings/file_catalogue.h"
#include "tests/support/album_directory.h"

namespace fs = std::filesystem;

namespace {

// Runs the missing-file check in a scratch directory filled with empty data files, takes some away
// and looks at which path is reported. CCheckFile does its whole work in the constructor and
// leaves the result in m_missing and m_missingFile, while CFileListCheck handles a single table.
// The helpers use relative paths and the checks get m_dir, so the tests depend on the fixture
// having made m_dir the current directory.
class FileCheckTest : public AlbumDirTest {
 protected:
  // Every file the program loads, empty: the check only opens them.
  void MakeAllDataFiles() {
    fs::create_directory("data5");
    // Takes the names from the list the check itself walks, so a new table entry gets its file
    // here too. They begin with a backslash; the "." in front makes them relative to the current
    // directory.
    for (const RequiredFiles& required : StartupCheckOrder)
      for (const char* name : required.names) MakeFile(ToHostPath(std::string{"."} + name), "");
  }
  // remove returns false when nothing was there, so a mistyped name fails here instead of leaving
  // a full directory behind. The assertion leaves only this helper; the calling test runs on.
  static void Remove(const char* name) { ASSERT_TRUE(fs::remove(ToHostPath(std::string{"."} + name))) << name; }
  // No separator is added because the names bring their own leading backslash, which the reported
  // path keeps.
  std::string Full(const char* name) const { return m_dir.string() + name; }
};

TEST_F(FileCheckTest, NothingMissing) {
  MakeAllDataFiles();
  CCheckFile check{m_dir.string()};
  EXPECT_EQ(check.m_missing, 0);
  EXPECT_EQ(check.m_missingFile, "");
}

TEST_F(FileCheckTest, NamesTheFirstMissingFileInCheckOrder) {
  struct Case {
    std::vector<const char*> removed;
    const char* named;
  };
  // The named file is the one met first in check order. Sticker image s0205 has index 32 and s0103
  // index 2, so with both gone s0103 is reported.
  const Case cases[] = {
      {{"\\data5\\s0101.dat"}, "\\data5\\s0101.dat"},
      {{"\\data5\\s0828.dat"}, "\\data5\\s0828.dat"},
      {{"\\data5\\s0205.dat", "\\data5\\s0103.dat"}, "\\data5\\s0103.dat"},   // table order, not removal order
      {{"\\data5\\b0002.dat", "\\data5\\b0015.dat"}, "\\data5\\b0015.dat"},   // the tools, Quit first
      {{"\\data5\\m0006.dat", "\\data5\\b0828.dat"}, "\\data5\\b0828.dat"},   // the sticker faces come first
      {{"\\data5\\b0013.dat", "\\data5\\m0002.dat"}, "\\data5\\m0002.dat"},
      {{"\\data5\\p0008.dat", "\\data5\\b0004.dat"}, "\\data5\\p0008.dat"},
      {{"\\data5\\b0013.dat"}, "\\data5\\b0013.dat"},  // the twelfth check alone
      {{"\\data5\\m0001.dat"}, "\\data5\\m0001.dat"},
      {{"\\data5\\b0017.dat"}, "\\data5\\b0017.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    // Starts from a full set again, or the files removed by the case before would be reported
    // first.
    fs::remove_all("data5");
    MakeAllDataFiles();
    for (const char* name : c.removed) Remove(name);
    CCheckFile check{m_dir.string()};
    // Stays 1 even where two files are gone: it says that something is missing, not how much.
    EXPECT_EQ(check.m_missing, 1);
    EXPECT_EQ(check.m_missingFile, Full(c.named));
  }
}

TEST_F(FileCheckTest, AnotherWorkingDirectoryNamesTheFirstStickerImage) {
  // No data5 folder is made here, so the very first name of the first table already fails.
  CCheckFile check{m_dir.string()};
  EXPECT_EQ(check.m_missing, 1);
  EXPECT_EQ(check.m_missingFile, Full("\\data5\\s0101.dat"));
}

TEST_F(FileCheckTest, AFolderInPlaceOfAFileCountsAsMissing) {
  MakeAllDataFiles();
  Remove("\\data5\\m0002.dat");
  // On POSIX systems a directory can be opened for reading, so a successful open alone does not
  // prove that a file is there.
  fs::create_directory("data5/m0002.dat");
  CCheckFile check{m_dir.string()};
  EXPECT_EQ(check.m_missingFile, Full("\\data5\\m0002.dat"));
}

TEST_F(FileCheckTest, ListCheckStopsAtItsFirstMissingName) {
  MakeAllDataFiles();
  Remove("\\data5\\b0005.dat");
  // b0005 is the second tab, so the walk has to pass b0004 and then stop without going on to the
  // later tabs.
  CFileListCheck tabs{m_dir.string(), TabButtonFiles.Names().data(), TabButtonFiles.size()};
  EXPECT_FALSE(tabs.IsPresent());
  EXPECT_STREQ(tabs.GetFullPath(), Full("\\data5\\b0005.dat").c_str());

  // With nothing missing the path still holds a name, so it points to a missing file only when
  // IsPresent is false.
  CFileListCheck tools{m_dir.string(), ToolButtonFiles.Names().data(), ToolButtonFiles.size()};
  EXPECT_TRUE(tools.IsPresent());
  EXPECT_EQ(tools.GetFullPathString(), Full("\\data5\\b0002.dat"));  // the last one tested
}

TEST_F(FileCheckTest, ReadingTheDirectory) {
  // Cleared first, so that a value left by another test can't pass for a fresh reading.
  ApplicationDirectory.clear();
  ReadApplicationDirectory();
  EXPECT_EQ(ApplicationDirectory, fs::current_path().string());
}

}  // namespace
