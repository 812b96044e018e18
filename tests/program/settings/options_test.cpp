// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "settings/initialization.h"
#include "tests/support/album_directory.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/save_files.h"

namespace fs = std::filesystem;

namespace {

using OptionsTest = AlbumDirTest;

// The file's bytes as MakeFile and Contents take them.
std::string OptionsFile(int32_t flip, int32_t remove, int32_t newSticker, int32_t move,
                        int32_t version = test_support::kSaveFileVersion, const std::string& text = "STKROPTN") {
  // With the usual eight-letter text the result is 32 bytes: 16 before the flags, then four flags
  // of 4 bytes in the order flip, remove, newSticker, move.
  const test_support::Bytes bytes = test_support::OptionsFile({flip, remove, newSticker, move}, text, version);
  return {bytes.begin(), bytes.end()};
}

// A text whose length runs past the end of the file.
std::string OverlongText() {
  // Announces 2147483647 bytes of text with only eight behind it, so a loader that believed the
  // length would read or allocate far too much.
  test_support::Bytes bytes;
  test_support::AppendInt(bytes, 0x7FFFFFFF);
  return std::string(bytes.begin(), bytes.end()) + "STKROPTN";
}

struct Flags {
  int32_t flip, remove, newSticker, move;
  bool operator==(const Flags&) const = default;
};

Flags CurrentFlags() { return {ShowFlipHelp, ShowRemoveHelp, ShowNewStickerHelp, ShowMoveHelp}; }

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of Flags; otherwise the flags show up as raw bytes.
void PrintTo(const Flags& f, std::ostream* os) {
  *os << f.flip << "," << f.remove << "," << f.newSticker << "," << f.move;
}

struct LoadCase {
  const char* what;
  // Tells a missing file from an empty one, as before is empty in both cases.
  bool present;
  std::string before;
  Flags loaded;
  std::string after;  // the file once loading is over
  const char* logged;  // a message DeSerialize must log, or null
};

TEST_F(OptionsTest, LoadingEachKindOfFile) {
  // A bad header gives all flags their default of 1. A short file keeps the flags read whole: 24
  // bytes are 16 + 2 * 4, so two zeros load and two defaults follow, and at 26 bytes the half flag
  // is dropped. In each case the file ends up complete with the loaded values, and a 7 stays 7
  // instead of becoming 1.
  const LoadCase cases[] = {
      {"missing", false, "", {1, 1, 1, 1}, OptionsFile(1, 1, 1, 1), nullptr},
      {"0 bytes", true, "", {1, 1, 1, 1}, OptionsFile(1, 1, 1, 1), nullptr},
      {"good", true, OptionsFile(0, 1, 0, 1), {0, 1, 0, 1}, OptionsFile(0, 1, 0, 1), nullptr},
      {"flag of 7", true, OptionsFile(7, 0, 0, 0), {7, 0, 0, 0}, OptionsFile(7, 0, 0, 0), nullptr},
      {"other text", true, OptionsFile(0, 0, 0, 0, 1280, "STKROPTX"), {1, 1, 1, 1}, OptionsFile(1, 1, 1, 1),
       "CInitialization::DeSerialize: file text is wrong"},
      {"text in lower case", true, OptionsFile(0, 0, 0, 0, 1280, "stkroptn"), {1, 1, 1, 1},
       OptionsFile(1, 1, 1, 1), "CInitialization::DeSerialize: file text is wrong"},
      {"text one byte short", true, OptionsFile(0, 0, 0, 0, 1280, "STKROPT"), {1, 1, 1, 1},
       OptionsFile(1, 1, 1, 1), "CInitialization::DeSerialize: file text is wrong"},
      {"version 1281", true, OptionsFile(0, 0, 0, 0, 1281), {1, 1, 1, 1}, OptionsFile(1, 1, 1, 1),
       "CInitialization::DeSerialize: file version number is wrong"},
      {"cut short after two flags", true, OptionsFile(0, 0, 0, 0).substr(0, 24), {0, 0, 1, 1},
       OptionsFile(0, 0, 1, 1), nullptr},
      {"cut inside the third flag", true, OptionsFile(0, 0, 0, 0).substr(0, 26), {0, 0, 1, 1},
       OptionsFile(0, 0, 1, 1), nullptr},
      {"text length beyond the end", true, OverlongText(), {1, 1, 1, 1}, OptionsFile(1, 1, 1, 1),
       nullptr},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("options5.dta");
    fs::remove("log.txt");
    if (c.present) MakeFile("options5.dta", c.before);
    // No case expects a 5, so a flag that loading fails to set shows up in the comparison.
    ShowFlipHelp = ShowRemoveHelp = ShowNewStickerHelp = ShowMoveHelp = 5;
    loggingEnabled = true;
    // The object is still alive during the checks below, so the rewritten file has to come from
    // the constructor, not from a destructor.
    CInitialization options{m_dir.string()};
    loggingEnabled = false;

    EXPECT_EQ(CurrentFlags(), c.loaded);
    EXPECT_EQ(Contents("options5.dta"), c.after);
    EXPECT_FALSE(fs::exists("options5.dta.new"));
    auto log = TakeLog();
    // A null message makes this false whatever the log holds, so those cases don't demand an empty
    // log.
    bool logged = c.logged && std::find(log.begin(), log.end(), c.logged) != log.end();
    EXPECT_EQ(logged, c.logged != nullptr);
  }
}

// The users' pattern: shown once, cleared, saved; the next start keeps it off.
TEST_F(OptionsTest, ClearingOneFlagRewritesOnlyThatFieldAndLastsAcrossRuns) {
  MakeFile("options5.dta", OptionsFile(1, 7, 1, 1));
  // The temporary is gone at the semicolon; what it loaded stays in the global flags.
  CInitialization{m_dir.string()};
  ASSERT_NE(ShowRemoveHelp, 0);
  ShowRemoveHelp = 0;
  // A new object made without a directory saves what the earlier one loaded, so its default
  // constructor must leave the flags alone.
  CInitialization{}.SaveOptions();
  EXPECT_EQ(Contents("options5.dta"), OptionsFile(1, 0, 1, 1));

  // Set to the opposite of what was saved, so that the 0 expected below can only come from the
  // file.
  ShowRemoveHelp = 1;
  CInitialization{m_dir.string()};
  EXPECT_EQ(CurrentFlags(), (Flags{1, 0, 1, 1}));
}

TEST_F(OptionsTest, ALinkPlantedWhereTheNewFileGoesIsNotWrittenThrough) {
  MakeFile("options5.dta", OptionsFile(1, 1, 1, 1));
  MakeFile("victim.txt", "precious");
  ASSERT_EQ(symlink("victim.txt", "options5.dta.new"), 0);
  CInitialization{m_dir.string()};
  ShowFlipHelp = 0;
  CInitialization{}.SaveOptions();
  // The save must work although the name is taken, and the link must survive: neither writing
  // through it nor replacing it would pass.
  EXPECT_EQ(Contents("options5.dta"), OptionsFile(0, 1, 1, 1));
  EXPECT_EQ(Contents("victim.txt"), "precious");
  EXPECT_TRUE(fs::is_symlink("options5.dta.new"));
}

TEST_F(OptionsTest, AFailedSaveKeepsTheOldFileAndTheFlags) {
  MakeFile("options5.dta", OptionsFile(1, 1, 1, 1));
  CInitialization{m_dir.string()};
  ShowFlipHelp = 0;
  {
    // Four bytes are fewer than the 32 of an options file, so the write fails. The inner block
    // ends the limit object before the checks.
    FileSizeLimit full{4};
    CInitialization{}.SaveOptions();
  }
  // Memory and file now differ: the help stays off for this run, but loading the old file again
  // would bring it back.
  EXPECT_EQ(ShowFlipHelp, 0);
  EXPECT_EQ(Contents("options5.dta"), OptionsFile(1, 1, 1, 1));
  // Counts the directory's entries, so a leftover temporary file is noticed under whatever name it
  // was written.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "nothing left beside it";
}

TEST_F(OptionsTest, AnUnwritableDirectoryIsSilentlyIgnored) {
  fs::create_directory("options5.dta");  // neither readable nor replaceable as a file
  CInitialization options{m_dir.string()};
  EXPECT_EQ(CurrentFlags(), (Flags{1, 1, 1, 1}));
  EXPECT_TRUE(fs::is_directory("options5.dta"));
  EXPECT_FALSE(fs::exists("options5.dta.new"));
}

}  // namespace
