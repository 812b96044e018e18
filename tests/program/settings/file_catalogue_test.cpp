// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/file_catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Rebuilds the catalogue's file names from their numbering rules and compares them with the
// program's own tables. Two pads a number, SheetFile joins kind, sheet and place into a path, and
// the small functions after it turn a sticker, tab or page number into those parts. ByRule runs
// such a rule over a range and Entries copies a table, so both sides meet as vectors of strings.
// Names that follow no rule are written out. The last test flattens the start-up check into one
// set to prove its order and that no name comes twice.
std::string Two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The naming rules: a sheet's pictures by kind, sheet and place; tab s shows b00(s + 3); pages by number.
std::string SheetFile(char kind, int sheet, int place) {
  return std::string("\\data5\\") + kind + Two(sheet) + Two(place) + ".dat";
}
std::string StickerFile(char kind, int number) {
  // Sticker numbers count from 0, sheets and places from 1. With 28 stickers to a sheet, 223 gives
  // 223 / 28 + 1 = 8 and 223 % 28 + 1 = 28, hence "0828".
  return SheetFile(kind, number / StickersPerSheet + 1, number % StickersPerSheet + 1);
}
// Sheets count from 1, so the first tab is b0004; the numbers below it belong to other buttons.
std::string TabFile(int sheet) { return SheetFile('b', 0, sheet + 3); }
std::string PageBackgroundFile(int page) { return SheetFile('p', 0, page); }
std::string PageSaveFile(int page) { return "\\save5\\page" + Two(page) + ".sav"; }

// The second argument is a count, not an end: first 1 and count 3 ask the rule for 1, 2 and 3.
std::vector<std::string> ByRule(int first, int count, const std::function<std::string(int)>& rule) {
  std::vector<std::string> names;
  for (int n = first; n < first + count; ++n) names.push_back(rule(n));
  return names;
}

template <typename Table>
std::vector<std::string> Entries(const Table& table) {
  // Copying into std::string makes the comparison go by text; two vectors of const char* would
  // compare addresses.
  return {table.begin(), table.end()};
}

TEST(FileCatalogue, StickerTablesFollowSheetAndPlace) {
  EXPECT_EQ(Entries(StickerImageFiles), ByRule(0, NumberOfStickers, [](int n) { return StickerFile('s', n); }));
  EXPECT_EQ(Entries(StickerButtonFiles), ByRule(0, NumberOfStickers, [](int n) { return StickerFile('b', n); }));
  // The rule itself: sheet 2 starts at 28, the last button is sheet 8's place 28.
  EXPECT_STREQ(StickerImageFiles[28], "\\data5\\s0201.dat");
  EXPECT_STREQ(StickerButtonFiles[223], "\\data5\\b0828.dat");
}

TEST(FileCatalogue, PageTablesAreReachedByPageNumber) {
  // Iteration starts at page 1's entry, so the rule has to start at 1 as well.
  EXPECT_EQ(Entries(PageBackgroundFiles), ByRule(1, NumberOfPages, PageBackgroundFile));
  EXPECT_EQ(Entries(PageSaveFiles), ByRule(1, NumberOfPages, PageSaveFile));
  // The comparison above proves the contents, this loop the indexing: [1], not [0], must reach the
  // first entry.
  for (int p = 1; p <= NumberOfPages; ++p) {
    EXPECT_EQ(PageBackgroundFiles[p], PageBackgroundFile(p));
    EXPECT_EQ(PageSaveFiles[p], PageSaveFile(p));
  }
  // Both neighbours of the valid range 1 to NumberOfPages must throw instead of reading a
  // neighbouring entry, and 0 is the one a zero-based loop would hit.
  for (int outside : {0, NumberOfPages + 1, -1}) {
    EXPECT_THROW(PageBackgroundFiles[outside], std::out_of_range) << outside;
    EXPECT_THROW(PageSaveFiles[outside], std::out_of_range) << outside;
  }
  // The sticker tables are indexed from 0, so 224 is the first number past the last sticker, 223.
  EXPECT_THROW(StickerImageFiles[224], std::out_of_range);
  EXPECT_THROW(StickerImageFiles[-1], std::out_of_range);
}

TEST(FileCatalogue, FixedNamesAndButtonTables) {
  // The tool buttons' numbers follow no sequence, so the list is spelled out, and its order is
  // part of what is tested.
  EXPECT_EQ(Entries(ToolButtonFiles),
            (std::vector<std::string>{"\\data5\\b0015.dat", "\\data5\\b0014.dat", "\\data5\\b0001.dat",
                                      "\\data5\\b0003.dat", "\\data5\\b0016.dat", "\\data5\\b0012.dat",
                                      "\\data5\\b0018.dat", "\\data5\\b0002.dat"}));
  EXPECT_EQ(Entries(TabButtonFiles), ByRule(1, NumberOfSheets, TabFile));
  EXPECT_STREQ(TitleButtonFile, "\\data5\\b0013.dat");
  EXPECT_STREQ(TitlePictureFile, "\\data5\\m0005.dat");
  EXPECT_STREQ(TitleBackgroundFile, "\\data5\\m0001.dat");
  EXPECT_STREQ(TopBottomBarsFile, "\\data5\\m0006.dat");
  EXPECT_STREQ(SideBarsFile, "\\data5\\m0003.dat");
  EXPECT_STREQ(PageLabelsFile, "\\data5\\b0017.dat");
  EXPECT_STREQ(CornerPiecesFile, "\\data5\\m0002.dat");
  // An assertion, so that a wrong size ends the test before [0] is read.
  ASSERT_EQ(MusicFiles.size(), 1u);
  EXPECT_STREQ(MusicFiles[0], "Gumleaf5.mid");
}

// Every data file is checked once, table by table in the order of the start-up
// check, then the single pictures; no save file is.
TEST(FileCatalogue, StartupCheckCoversEveryDataFileOnceInOrder) {
  std::vector<std::vector<std::string>> expected = {
      ByRule(0, NumberOfStickers, [](int n) { return StickerFile('s', n); }),
      ByRule(1, NumberOfPages, PageBackgroundFile),
      Entries(ToolButtonFiles),
      ByRule(1, NumberOfSheets, TabFile),
      ByRule(0, NumberOfStickers, [](int n) { return StickerFile('b', n); }),
  };
  // Each single picture becomes a step with one name. With the five tables before them these seven
  // make twelve steps, matching the twelve flags expected below.
  for (const char* single : {TopBottomBarsFile, SideBarsFile, TitlePictureFile, TitleBackgroundFile, PageLabelsFile,
                             CornerPiecesFile, TitleButtonFile})
    expected.push_back({single});
  std::vector<std::vector<std::string>> checked;
  std::vector<bool> lists;
  for (const RequiredFiles& step : StartupCheckOrder) {
    checked.emplace_back(step.names.begin(), step.names.end());
    lists.push_back(step.isList);
  }
  EXPECT_EQ(checked, expected);
  EXPECT_EQ(lists, (std::vector<bool>{true, true, true, true, true, false, false, false, false, false, false, false}));
  // Compares addresses, not text: the step must refer to the table itself, so that a changed entry
  // reaches the check without a second list to update.
  EXPECT_EQ(StartupCheckOrder[0].names.data(), StickerImageFiles.Names().data()) << "the very table entries";

  std::set<std::string> all;
  for (const std::vector<std::string>& step : checked)
    for (const std::string& name : step) {
      // insert reports false in second when the name is already there, which catches a repeat
      // within a step as well as across steps.
      EXPECT_TRUE(all.insert(name).second) << name << " twice";
      // The names must match files on hosts that tell upper from lower case. The cast is needed
      // because isupper is undefined for negative char values.
      for (char c : name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << name;
    }
  for (const char* save : PageSaveFiles) EXPECT_EQ(all.count(save), 0u) << save;
  // The dialogs' pictures share a language's folder with the worded pictures.
  for (const DialogPictureFile& dialog : DialogPictureFiles) EXPECT_TRUE(all.insert(dialog.file).second) << dialog.file;
}

}  // namespace
