// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

using FilesTest = test_support::ScratchDirTest;

// Checks the Win32 file calls against the host's POSIX file system: name translation, opening,
// reading, seeking, mapping, folders and the error code each failure leaves. The FilesTest cases
// run with a scratch directory as working directory, so short relative names are enough, and
// std::filesystem serves as an independent witness of what the calls did on disk. Because the last
// error is shared by all calls, it is read straight after the call under test. This helper opens
// an existing file for reading and returns INVALID_HANDLE_VALUE on failure.
HANDLE OpenForReading(const char* name) {
  return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

TEST(HostPath, TurnsEveryBackslashIntoASlashAndNothingElse) {
  // Each backslash is replaced on its own, so two in a row become two slashes and are not merged.
  // Names without one, the empty name included, come back unchanged.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\\data5\\s0101.dat", "/data5/s0101.dat"},
      {"/home/kid/album\\save5\\page01.sav", "/home/kid/album/save5/page01.sav"},
      {"Gumleaf5.mid", "Gumleaf5.mid"},
      {"save5", "save5"},
      {"", ""},
      {"a\\\\b", "a//b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToHostPath(c.in), c.out) << c.in;
}

// The album's folder stays the one it was started in: a name under the
// working directory's name as it was told reaches the working directory,
// even after a folder above was renamed and another planted in its place.
TEST_F(FilesTest, NamesUnderTheWorkingDirectoryStayInItWhenAFolderAboveIsSwapped) {
  fs::create_directories("above/album");
  // Kept as an absolute path before the chdir, because relative names mean something else from
  // then on.
  const fs::path started = fs::current_path();
  ASSERT_EQ(chdir("above/album"), 0);
  // With size 0 the call returns the length including the terminator; the second call returns it
  // without, so the resize drops the extra byte.
  std::string told(GetCurrentDirectoryA(0, nullptr), '\0');
  told.resize(GetCurrentDirectoryA(static_cast<DWORD>(told.size()), told.data()));
  // A rename does not move the process: its working directory is still the same folder, now
  // reached as moved/album.
  fs::rename(started / "above", started / "moved");
  fs::create_directories(started / "above/album");  // what another user would plant

  // Read literally, this absolute name now leads to the planted folder. The checks below want the
  // file in the moved one.
  HANDLE file = CreateFileA((told + "\\page01.sav").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_NE(GetFileAttributesA((told + "\\page01.sav").c_str()), INVALID_FILE_ATTRIBUTES);
  // Back to the start, so that the relative names in the next checks are looked up from the
  // scratch directory.
  ASSERT_EQ(chdir(started.c_str()), 0);
  EXPECT_TRUE(fs::exists("moved/album/page01.sav"));
  EXPECT_FALSE(fs::exists("above/album/page01.sav"));
  // The told prefix is replaced by a dot. This works after the chdir back too, so the match goes
  // by the name handed out earlier, not by where the process stands now.
  EXPECT_EQ(ToHostPath(told + "\\save5\\page01.sav"), "./save5/page01.sav");
  // The prefix has to end at a separator: with an x added it names another folder, and only the
  // backslash changes.
  EXPECT_EQ(ToHostPath(told + "x\\page01.sav"), told + "x/page01.sav") << "a neighbour of the same prefix";
}

TEST_F(FilesTest, MissingFileOrFolderFailsWithItsOwnError) {
  SetLastError(0);
  EXPECT_EQ(OpenForReading("absent.dat"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // When a folder on the way is missing the error is a different one, so callers can tell it from
  // a missing file.
  EXPECT_EQ(OpenForReading("nofolder\\absent.dat"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA("absent.dat"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, WrittenBytesReadBackThroughBackslashNames) {
  fs::create_directory("save5");
  // The name mixes the host's slashes in m_dir with backslashes, and both must work in one path.
  std::string name = m_dir.string() + "\\save5\\page01.sav";
  HANDLE out = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  // For CREATE_ALWAYS the last error matters even on success: it is cleared for a new file and set
  // to ERROR_ALREADY_EXISTS for one that was there.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(out, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 10u);
  // Starts at 99 so that the 0 checked below must have been written by the failing read.
  DWORD read = 99;
  char byte;
  EXPECT_FALSE(ReadFile(out, &byte, 1, &read, nullptr)) << "opened for writing only";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(read, 0u);
  EXPECT_TRUE(CloseHandle(out));
  ASSERT_TRUE(fs::exists(m_dir / "save5" / "page01.sav"));

  HANDLE in = OpenForReading(name.c_str());
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(in, &high), 10u);
  EXPECT_EQ(high, 0u);
  // From offset 6 of 10 only four bytes are left, so the request for eight below gets 6789.
  EXPECT_EQ(SetFilePointer(in, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[8] = {};
  EXPECT_TRUE(ReadFile(in, buffer, 8, &read, nullptr));
  EXPECT_EQ(read, 4u) << "a read across the end delivers what is left";
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_TRUE(ReadFile(in, buffer, 8, &read, nullptr)) << "at the end: success, nothing read";
  EXPECT_EQ(read, 0u);
  // Offsets count from the chosen origin: 10 - 3 gives 7, then 7 - 1 gives 6. The next seek would
  // land at 6 - 7 = -1, before the start, and is refused.
  EXPECT_EQ(SetFilePointer(in, -3, nullptr, FILE_END), 7u);
  EXPECT_EQ(SetFilePointer(in, -1, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(SetFilePointer(in, -7, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(in, 0, nullptr, FILE_CURRENT), 6u) << "a failed seek leaves the position";
  EXPECT_FALSE(WriteFile(in, "x", 1, &written, nullptr)) << "opened for reading only";
  EXPECT_TRUE(CloseHandle(in));
}

TEST_F(FilesTest, CreateAlwaysTruncatesAndSaysTheFileExisted) {
  MakeFile("old.sav", "old contents");
  HANDLE out = CreateFileA("old.sav", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  // The open succeeded, so this code is information and not a failure; the handle is what tells
  // the two apart.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(out);
  EXPECT_EQ(fs::file_size("old.sav"), 0u);
  // CREATE_NEW refuses an existing file, and its error code differs from the one CREATE_ALWAYS
  // leaves on success.
  EXPECT_EQ(CreateFileA("old.sav", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
}

// A FIFO nobody writes to would block an ordinary open for ever: each of
// these must fail at once, for reading and for writing.
TEST_F(FilesTest, OnlyRegularFilesOpenAndNothingElseWaits) {
  fs::create_directory("data5");
  ASSERT_EQ(mkfifo("page01.sav", 0600), 0);
  // The link has to be judged by what it points to, here the FIFO.
  ASSERT_EQ(symlink("page01.sav", "link.sav"), 0);
  for (const char* name : {"data5", "page01.sav", "link.sav", "/dev/null"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OpenForReading(name), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  }
  // The refused opens must not have replaced the FIFO with an ordinary file.
  EXPECT_TRUE(fs::is_fifo("page01.sav"));
}

TEST_F(FilesTest, AStreamOnTheStreamPathReadsTheOpenFileAfterItsNameMoved) {
  MakeFile("options5.dta", "first");
  HANDLE file = OpenForReading("options5.dta");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  MakeFile("other.dta", "second");
  // The name now belongs to the second file, while the handle still refers to the first.
  fs::rename("other.dta", "options5.dta");
  // The stream must be opened while the handle is alive, as the path stands for the open file.
  // After that it has its own hold, so closing the handle does not disturb the read.
  std::ifstream stream{StreamPathOfFile(file), std::ios::binary};
  CloseHandle(file);
  std::string text;
  stream >> text;
  EXPECT_EQ(text, "first");
  EXPECT_EQ(StreamPathOfFile(file), "") << "a closed handle";
}

TEST_F(FilesTest, MappedViewHoldsTheFileAndOutlivesItsHandles) {
  // With 4096-byte pages, 5000 bytes reach into a second page, so the comparison covers more than
  // the first.
  std::string bytes(5000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  MakeFile("picture.dat", bytes);

  HANDLE file = OpenForReading("picture.dat");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Zero for the maximum size means the size of the file, and zero bytes in MapViewOfFile means up
  // to the end of the mapping.
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // Both handles are closed before the bytes are compared, so the view alone has to keep the
  // contents reachable.
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(std::memcmp(view, bytes.data(), bytes.size()), 0);
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view)) << "a view is unmapped once";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FilesTest, EmptyFileOpensButCannotBeMapped) {
  MakeFile("empty.dat", "");
  HANDLE file = OpenForReading("empty.dat");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  // The zero size that stands for the whole file leaves nothing to map here, so the call fails
  // with an error of its own.
  EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FilesTest, ClosedOrForeignHandlesFailCleanly) {
  MakeFile("a.dat", "abc");
  HANDLE file = OpenForReading("a.dat");
  ASSERT_TRUE(CloseHandle(file));
  DWORD read = 5;
  char buffer[4];
  // Four kinds of bad handle: one already closed, the failure value of CreateFileA, null, and a
  // number that was never handed out.
  const HANDLE bad[] = {file, INVALID_HANDLE_VALUE, nullptr, reinterpret_cast<HANDLE>(0x12345678)};
  for (HANDLE handle : bad) {
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(handle, buffer, 3, &read, nullptr));
    EXPECT_EQ(GetFileSize(handle, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(CreateFileMappingA(handle, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  }
}

TEST_F(FilesTest, CurrentDirectoryFollowsTheSizeContract) {
  std::string cwd = fs::current_path().string();
  // For a path of 10 characters, size 0 returns 11, a buffer of 10 also returns 11 and stays
  // untouched, and a buffer of 11 is filled and returns 10. A result smaller than the buffer
  // therefore means success.
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), cwd.size() + 1);
  std::string small(cwd.size(), 'x');
  EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(small.size()), small.data()), cwd.size() + 1);
  EXPECT_EQ(small, std::string(cwd.size(), 'x')) << "too small a buffer is left alone";
  std::string buffer(cwd.size() + 1, 'x');
  EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data()), cwd.size());
  EXPECT_STREQ(buffer.c_str(), cwd.c_str());
}

TEST_F(FilesTest, AttributesAndFolderCreation) {
  MakeFile("plain", "x");
  EXPECT_TRUE(CreateDirectoryA("save5", nullptr));
  EXPECT_EQ(GetFileAttributesA("save5"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA("plain"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  if (geteuid() != 0) {  // root may write anything
    // Taking away the write permission adds the read-only flag to the archive flag and does not
    // replace it.
    chmod("plain", 0444);
    EXPECT_EQ(GetFileAttributesA("plain"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  }

  struct Case {
    const char* name;
    // An ordinary file of that name blocks the new folder with the same error as an existing
    // folder does.
    DWORD error;
  } refused[] = {{"save5", ERROR_ALREADY_EXISTS}, {"plain", ERROR_ALREADY_EXISTS},
                 {"missing\\inner", ERROR_PATH_NOT_FOUND}};
  for (const Case& c : refused) {
    EXPECT_FALSE(CreateDirectoryA(c.name, nullptr)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // The parent exists by now. Only the last folder of a path is created, which is why
  // missing\inner was refused above.
  EXPECT_TRUE(CreateDirectoryA("save5\\inner", nullptr));
  EXPECT_TRUE(fs::is_directory("save5/inner"));
}

}  // namespace
