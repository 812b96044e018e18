// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "pages/binary_in_file.h"
#include "pages/binary_out_file.h"
#include "tests/support/album_directory.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

using BinaryFileTest = AlbumDirTest;

// The text a stream operation throws, or "" when it throws nothing.
std::string Thrown(const std::function<void()>& operation) {
  // Catches text thrown as const char* and nothing else; an exception of another type passes
  // through and fails the test. The text is copied into a std::string before it is returned.
  try {
    operation();
  } catch (const char* text) {
    return text;
  }
  return "";
}

// The writer lives in its own block, so it is destroyed, and its file closed, before Contents
// reads the bytes back.
TEST_F(BinaryFileTest, IntegersAndStringsHaveTheirByteLayout) {
  {
    CBinaryOutFile out{"out.sav"};
    out.WriteString("GUMLEAF5");
    out.WriteInt(1280);
    out.WriteInt(-2);
    out.WriteString("");
  }
  // The length must be given because the text holds zero bytes, at which a plain C string would
  // stop. It is 4 + 8 for the first string, 4 for each integer and 4 for the empty string's
  // length: 24. 1280 is 0x500, hence 00 05 00 00.
  std::string expected("\x08\0\0\0GUMLEAF5\x00\x05\0\0\xFE\xFF\xFF\xFF\0\0\0\0", 24);
  EXPECT_EQ(Contents("out.sav"), expected);

  CBinaryInFile in{"out.sav"};
  EXPECT_EQ(in.ReadString(), "GUMLEAF5");
  EXPECT_EQ(in.ReadInt(), 1280);
  EXPECT_EQ(in.ReadInt(), -2);
  EXPECT_EQ(in.ReadString(), "");
  EXPECT_EQ(Thrown([&] { in.ReadInt(); }), "unexpected end of file");
}

TEST_F(BinaryFileTest, ShortOrDamagedFilesEndInUnexpectedEndOfFile) {
  // In the last case the first integer, 2, is read normally; the string then claims three bytes
  // where two are left. The split literals keep the letters after \xFF and \x7F from being taken
  // as more hex digits.
  struct Case {
    const char* what;
    std::string bytes;
    int intsFirst;  // ReadInt calls that succeed before the failing read
    bool failingReadIsString;
  } cases[] = {
      {"one integer, then another", std::string("\x2A\0\0\0", 4), 1, false},
      {"two bytes", std::string("\x01\x02", 2), 0, false},
      {"empty", "", 0, false},
      {"negative length", std::string("\xFF\xFF\xFF\xFF" "abcd", 8), 0, true},
      {"length past the end", std::string("\x05\0\0\0" "abcd", 8), 0, true},
      {"huge length", std::string("\xFF\xFF\xFF\x7F" "ab", 6), 0, true},
      {"string cut by the end", std::string("\x02\0\0\0" "\x03\0\0\0" "ab", 10), 1, true},
  };
  for (const Case& c : cases) {
    MakeFile("in.dat", c.bytes);
    CBinaryInFile in{"in.dat"};
    for (int i = 0; i < c.intsFirst; ++i) EXPECT_EQ(Thrown([&] { in.ReadInt(); }), "") << c.what;
    auto failing = [&] {
      if (c.failingReadIsString) in.ReadString();
      else in.ReadInt();
    };
    EXPECT_EQ(Thrown(failing), "unexpected end of file") << c.what;
  }
}

// The boundary beside "length past the end": three bytes claimed and three left must succeed, and
// the end is reported at the next read.
TEST_F(BinaryFileTest, StringRunningExactlyToTheEndIsRead) {
  MakeFile("in.dat", std::string("\x03\0\0\0" "abc", 7));
  CBinaryInFile in{"in.dat"};
  EXPECT_EQ(in.ReadString(), "abc");
  EXPECT_EQ(Thrown([&] { in.ReadInt(); }), "unexpected end of file");
}

TEST_F(BinaryFileTest, OpeningFailuresAndTheLoggedName) {
  loggingEnabled = true;
  std::string missingFolder = m_dir.string() + "\\nofolder\\page01.sav";
  EXPECT_EQ(Thrown([&] { CBinaryOutFile out{missingFolder}; }), "couldn't open file");
  EXPECT_EQ(Thrown([&] { CBinaryInFile in{"absent.sav"}; }), "couldn't open file");
  fs::create_directory("save5");
  EXPECT_EQ(Thrown([&] { CBinaryInFile in{"save5"}; }), "couldn't open file") << "a folder is no file";
  std::string written = m_dir.string() + "\\save5\\page01.sav";
  { CBinaryOutFile out{written}; }
  EXPECT_TRUE(fs::exists(m_dir / "save5" / "page01.sav")) << "backslashes reach the system as slashes";
  // The writer's name is logged even when its open fails, as for missingFolder, and it is logged
  // with its backslashes. The two failed readers leave no line.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{missingFolder, written})) << "only the writer logs";
}

TEST_F(BinaryFileTest, HardWriteErrorIsThrown) {
  CBinaryOutFile out{"out.sav"};
  // Declared after the writer, so the limit is destroyed first and no longer holds when the writer
  // closes. The string of 1 MiB is 256 times the limit.
  FileSizeLimit full{4096};  // the disk takes no more than this
  EXPECT_EQ(Thrown([&] { out.WriteString(std::string(1 << 20, 'x')); }), "file write failed");
}

TEST_F(BinaryFileTest, SpecialFilesAreRefusedWithoutWaiting) {
  // Opening a FIFO normally blocks until the other end is opened too, and nothing here opens it,
  // so a stream that tried would hang the test. /dev/full is a device, refused at opening and not
  // at its first write.
  ASSERT_EQ(mkfifo("page01.sav", 0600), 0);
  EXPECT_EQ(Thrown([&] { CBinaryInFile in{"page01.sav"}; }), "couldn't open file");
  EXPECT_EQ(Thrown([&] { CBinaryOutFile out{"page01.sav"}; }), "couldn't open file");
  EXPECT_EQ(Thrown([&] { CBinaryOutFile out{"/dev/full"}; }), "couldn't open file");
  EXPECT_TRUE(fs::is_fifo("page01.sav"));
}

TEST_F(BinaryFileTest, OpeningCutsTheFileToZeroLength) {
  {
    CBinaryOutFile out{"out.sav"};
    out.WriteInt(7);
  }
  EXPECT_EQ(Contents("out.sav"), std::string("\x07\0\0\0", 4));
  {
    CBinaryOutFile again{"out.sav"};
  }
  EXPECT_EQ(Contents("out.sav"), "") << "opening cuts the file to zero length";
}

}  // namespace
