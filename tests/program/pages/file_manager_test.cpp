// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/file_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/album_directory.h"

namespace fs = std::filesystem;

namespace {

using FileManagerTest = AlbumDirTest;

// Each byte equals its own offset, so a value read back tells which position in the file it came
// from.
std::string HundredBytes() {
  std::string bytes(100, '\0');
  for (int i = 0; i < 100; ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}

// The iterator over /proc/self/fd may hold a descriptor of its own, which is then counted. It is
// the same in every call, so compare two results and don't rely on one number.
int OpenDescriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

// Counts the lines of the process's memory map that name the file. A file mapped in one piece has
// one line.
int ViewsOf(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);) count += line.find(path) != std::string::npos;
  return count;
}

// Closing an object that has no file counts as success and resets the last error, which the failed
// open had set.
TEST_F(FileManagerTest, MissingFileLeavesTheObjectClosed) {
  CFileManager file{1};
  EXPECT_EQ(file.OpenRead("\\data5\\s0101.dat"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(file.GetSize(), 0u);
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  char byte;
  EXPECT_FALSE(file.Read(&byte, 1));
}

// The constructor argument 1 selects reading through a mapping, 0 through the file handle. The two
// differ at the end of the file: a short mapped read returns false, though the bytes that were
// left are delivered and counted.
TEST_F(FileManagerTest, MappedReadsDeliverWhatIsLeftAndReportShortReads) {
  fs::create_directory("data5");
  MakeFile("data5/p0001.dat", HundredBytes());
  CFileManager file{1};
  ASSERT_NE(file.OpenRead("\\data5\\p0001.dat"), nullptr);
  EXPECT_EQ(file.GetSize(), 100u);

  char buffer[10] = {};
  DWORD received = 0;
  EXPECT_TRUE(file.Read(buffer, 4, &received));
  EXPECT_EQ(received, 4u);
  EXPECT_EQ(buffer[3], 3);

  // From 95, ten bytes are asked for and five are left: the result is false, five arrive and the
  // position stops at 100. The next read delivers nothing and sets the count to 0.
  ASSERT_TRUE(file.Seek(95, 0));
  EXPECT_FALSE(file.Read(buffer, 10, &received));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(received, 5u);
  EXPECT_EQ(std::string(buffer, 5), HundredBytes().substr(95));
  EXPECT_EQ(file.GetPosition(), 100u);
  EXPECT_FALSE(file.Read(buffer, 10, &received));
  EXPECT_EQ(received, 0u);
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(file.GetSize(), 0u);
  EXPECT_EQ(file.GetPosition(), 0u);
}

TEST_F(FileManagerTest, SeekClampsToTheFileAndSaysWhenItHadTo) {
  MakeFile("f.dat", HundredBytes());
  CFileManager file{1};
  ASSERT_NE(file.OpenRead("\\f.dat"), nullptr);
  // Origin 0 counts from the start, 1 from the current position, and 2 backwards from the end:
  // offset 10 gives 100 - 10 = 90, while -1 would give 101 and is clamped to 100. An unknown
  // origin such as 3 returns false and leaves the position alone.
  struct Case {
    LONG start, offset;
    int origin;
    bool inside;
    DWORD position;
  } cases[] = {
      {0, 10, 2, true, 90},    {0, 150, 0, false, 100}, {0, -5, 0, false, 0},  {0, 100, 0, true, 100},
      {40, 5, 1, true, 45},    {40, -50, 1, false, 0},  {0, -1, 2, false, 100}, {40, 7, 3, false, 40},
  };
  for (const Case& c : cases) {
    // Sets a known position for the cases that are relative to it, and undoes what the last case
    // left.
    ASSERT_TRUE(file.Seek(c.start, 0));
    EXPECT_EQ(file.Seek(c.offset, c.origin), c.inside) << c.offset << " from " << c.origin;
    EXPECT_EQ(file.GetPosition(), c.position) << c.offset << " from " << c.origin;
  }
  file.Close();
}

TEST_F(FileManagerTest, EmptyFileOpensButNoReadSucceeds) {
  MakeFile("empty.dat", "");
  CFileManager file{1};
  ASSERT_NE(file.OpenRead("\\empty.dat"), nullptr);
  char byte;
  // Starts at 9 so that a count the failing read didn't write would be noticed.
  DWORD received = 9;
  EXPECT_FALSE(file.Read(&byte, 1, &received));
  EXPECT_EQ(received, 0u);
  EXPECT_TRUE(file.Close());
}

// Unlike a mapped read, one through the handle succeeds when it gets fewer bytes than asked for,
// so a caller must look at the count. Only a read that gets nothing returns false here.
TEST_F(FileManagerTest, ReadsThroughTheHandleWithoutMapping) {
  MakeFile("f.dat", HundredBytes());
  CFileManager file{0};
  ASSERT_NE(file.OpenRead("\\f.dat"), nullptr);
  ASSERT_TRUE(file.Seek(98, 0));
  char buffer[10] = {};
  DWORD received = 0;
  EXPECT_TRUE(file.Read(buffer, 10, &received));
  EXPECT_EQ(received, 2u) << "the bytes that arrived, not the count asked for";
  EXPECT_EQ(buffer[1], 99);
  EXPECT_EQ(file.GetPosition(), 100u);
  EXPECT_FALSE(file.Read(buffer, 1, &received));
  EXPECT_EQ(received, 0u);
  file.Close();
}

// Writing moves the position but not the size, which stays 0 for a file opened for writing. A
// mapped read refuses the write, sets the count to 0 and leaves both position and file as they
// were.
TEST_F(FileManagerTest, WritesGoThroughTheHandleOnlyWhenThereIsOne) {
  CFileManager out{1};
  ASSERT_NE(out.OpenWrite("\\out.dat"), nullptr);
  DWORD written = 0;
  EXPECT_TRUE(out.Write("abcdef", 6, &written));
  EXPECT_EQ(written, 6u);
  EXPECT_EQ(out.GetPosition(), 6u);
  EXPECT_EQ(out.GetSize(), 0u) << "writes do not change the size";
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(Contents("out.dat"), "abcdef");

  CFileManager mapped{1};
  ASSERT_NE(mapped.OpenRead("\\out.dat"), nullptr);
  written = 9;
  EXPECT_FALSE(mapped.Write("xy", 2, &written)) << "a mapped read can't write";
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(mapped.GetPosition(), 0u);
  mapped.Close();
  EXPECT_EQ(Contents("out.dat"), "abcdef");
}

TEST_F(FileManagerTest, DestructorReleasesAFileLeftOpen) {
  MakeFile("f.dat", HundredBytes());
  std::string path = (m_dir / "f.dat").string();
  // Taken before the block, whose end runs the destructor without a Close. Descriptors and
  // mappings are checked apart, since a mapping can outlive the descriptor it was made from.
  int before = OpenDescriptors();
  {
    CFileManager file{1};
    ASSERT_NE(file.OpenRead("\\f.dat"), nullptr);
    EXPECT_GT(OpenDescriptors(), before);
    EXPECT_EQ(ViewsOf(path), 1);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(ViewsOf(path), 0);
}

// With an application directory set, what the result string held is replaced. With an empty one
// the path is appended to it, so "C:" becomes "C:\save5\page01.sav".
TEST_F(FileManagerTest, FullPathPutsTheApplicationDirectoryInFront) {
  CFileManager file{1};
  std::string result = "kept";
  file.MakeFullPath(result, "\\save5\\page01.sav");
  EXPECT_EQ(result, m_dir.string() + "\\save5\\page01.sav");

  ApplicationDirectory.clear();
  result = "C:";
  file.MakeFullPath(result, "\\save5\\page01.sav");
  EXPECT_EQ(result, "C:\\save5\\page01.sav");
}

// A call is logged whether or not it creates anything. An existing folder keeps its contents, and
// a plain file of that name is left as it is.
TEST_F(FileManagerTest, CheckForAndCreateDirectoryMakesOnlyAMissingFolder) {
  loggingEnabled = true;
  CFileManager file{1};
  file.CheckForAndCreateDirectory("save5");
  EXPECT_TRUE(fs::is_directory("save5"));
  MakeFile("save5/page01.sav", "kept");
  file.CheckForAndCreateDirectory("save5");
  EXPECT_EQ(Contents("save5/page01.sav"), "kept");

  MakeFile("plain", "a file");
  file.CheckForAndCreateDirectory("plain");
  EXPECT_EQ(Contents("plain"), "a file");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"CFileManager::CheckForAndCreateDirectory save5",
                                                  "CFileManager::CheckForAndCreateDirectory save5",
                                                  "CFileManager::CheckForAndCreateDirectory plain"}));
}

}  // namespace
