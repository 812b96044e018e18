/*
 * Holds the catalogue of file names to its naming scheme, by rebuilding names from sheet, place
 * and page numbers and by comparing fixed names literally. The sticker tables are indexed from
 * zero and the page tables from one, and both throw std::out_of_range outside their bounds. The
 * last test joins the steps of the start-up check into one list, to test its order, its uniqueness
 * and that no save file is in it.
 */
#include "screens/file_catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Pads to two digits, so 7 gives "07" and 28 stays "28"; meant for 0 to 99.
std::string Two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

TEST(FileCatalogue, StickerTablesFollowSheetAndPlace) {
  struct Case {
    int sheet, place;
  } cases[] = {{1, 1}, {1, 2}, {1, 28}, {2, 1}, {3, 7}, {4, 28}, {5, 1}, {8, 28}};
  for (const Case& c : cases) {
    // Sheet and place count from one, the table from zero: sheet 3, place 7 gives 2 * 28 + 6 = 62,
    // the entry for s0307.dat.
    int n = (c.sheet - 1) * StickersPerSheet + (c.place - 1);
    EXPECT_EQ(std::string(StickerImageFiles[n]), "\\data5\\s" + Two(c.sheet) + Two(c.place) + ".dat") << n;
    EXPECT_EQ(std::string(StickerButtonFiles[n]), "\\data5\\b" + Two(c.sheet) + Two(c.place) + ".dat") << n;
  }
  // Literal names around the sheet borders, independent of the formula above: 111 = 3 * 28 + 27 is
  // the last place of sheet 4, and 112 the first of sheet 5.
  EXPECT_STREQ(StickerImageFiles[28], "\\data5\\s0201.dat");
  EXPECT_STREQ(StickerButtonFiles[28], "\\data5\\b0201.dat");
  EXPECT_STREQ(StickerImageFiles[111], "\\data5\\s0428.dat");
  EXPECT_STREQ(StickerImageFiles[112], "\\data5\\s0501.dat");
  EXPECT_STREQ(StickerButtonFiles[223], "\\data5\\b0828.dat");
}

TEST(FileCatalogue, PageTablesAreReachedByPageNumber) {
  EXPECT_EQ(PageBackgroundFiles.size(), static_cast<size_t>(NumberOfPages));
  EXPECT_EQ(PageSaveFiles.size(), static_cast<size_t>(NumberOfPages));
  for (int p = 1; p <= NumberOfPages; ++p) {
    EXPECT_EQ(std::string(PageBackgroundFiles[p]), "\\data5\\p00" + Two(p) + ".dat");
    EXPECT_EQ(std::string(PageSaveFiles[p]), "\\save5\\page" + Two(p) + ".sav");
  }
  // Page 0 has to throw as well, since the first page is 1; size() still gives the number of
  // pages, not one more.
  for (int outside : {0, NumberOfPages + 1, -1}) {
    EXPECT_THROW(PageBackgroundFiles[outside], std::out_of_range) << outside;
    EXPECT_THROW(PageSaveFiles[outside], std::out_of_range) << outside;
  }
  // Eight sheets of 28 make 224 entries, so 223 is the last valid index.
  EXPECT_THROW(StickerImageFiles[224], std::out_of_range);
  EXPECT_THROW(StickerImageFiles[-1], std::out_of_range);
}

TEST(FileCatalogue, FixedNamesAndButtonTables) {
  EXPECT_EQ(std::vector<std::string>(ToolButtonFiles.begin(), ToolButtonFiles.end()),
            (std::vector<std::string>{"\\data5\\b0015.dat", "\\data5\\b0014.dat", "\\data5\\b0001.dat",
                                      "\\data5\\b0003.dat", "\\data5\\b0016.dat", "\\data5\\b0012.dat",
                                      "\\data5\\b0018.dat", "\\data5\\b0002.dat"}));
  // The tab numbers start at 4: sheet 1 has b0004.dat, sheet 2 b0005.dat.
  for (int s = 1; s <= NumberOfSheets; ++s)
    EXPECT_EQ(std::string(TabButtonFiles[s - 1]), "\\data5\\b00" + Two(s + 3) + ".dat");
  EXPECT_STREQ(TitleButtonFile, "\\data5\\b0013.dat");
  EXPECT_STREQ(TitlePictureFile, "\\data5\\m0005.dat");
  EXPECT_STREQ(TitleBackgroundFile, "\\data5\\m0001.dat");
  EXPECT_STREQ(TopBottomBarsFile, "\\data5\\m0006.dat");
  EXPECT_STREQ(SideBarsFile, "\\data5\\m0003.dat");
  EXPECT_STREQ(PageLabelsFile, "\\data5\\b0017.dat");
  EXPECT_STREQ(CornerPiecesFile, "\\data5\\m0002.dat");
  // Ends the test on a wrong size, because the next line reads entry 0.
  ASSERT_EQ(MusicFiles.size(), 1u);
  EXPECT_STREQ(MusicFiles[0], "Gumleaf5.mid");
}

// Every data file is checked once, in the order of the start-up check; no save file is.
TEST(FileCatalogue, StartupCheckCoversEveryDataFileOnceInOrder) {
  std::vector<std::string> checked;
  std::vector<size_t> stepSizes;
  std::vector<bool> lists;
  for (const RequiredFiles& step : StartupCheckOrder) {
    stepSizes.push_back(step.names.size());
    lists.push_back(step.isList);
    checked.insert(checked.end(), step.names.begin(), step.names.end());
  }
  EXPECT_EQ(stepSizes, (std::vector<size_t>{224, 8, 8, 8, 224, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(lists, (std::vector<bool>{true, true, true, true, true, false, false, false, false, false, false, false}));
  EXPECT_EQ(checked.size(), 224u + 8 + 8 + 8 + 224 + 7);
  // A set drops duplicates, so equal sizes mean that no name occurs twice.
  EXPECT_EQ(std::set<std::string>(checked.begin(), checked.end()).size(), checked.size()) << "a name twice";
  std::vector<std::string> singles(checked.end() - 7, checked.end());
  EXPECT_EQ(singles, (std::vector<std::string>{"\\data5\\m0006.dat", "\\data5\\m0003.dat", "\\data5\\m0005.dat",
                                               "\\data5\\m0001.dat", "\\data5\\b0017.dat", "\\data5\\m0002.dat",
                                               "\\data5\\b0013.dat"}));
  EXPECT_EQ(checked.front(), "\\data5\\s0101.dat");
  EXPECT_EQ(checked[224], "\\data5\\p0001.dat");
  // Compares addresses, not text: the step has to refer to the table's own entries, and a copy
  // with equal names would fail.
  EXPECT_EQ(StartupCheckOrder[0].names.data(), StickerImageFiles.Names().data()) << "the very table entries";

  for (const std::string& name : checked) {
    // Seven characters of folder, five of name and four of extension make 16, which is why the
    // extension starts at 12.
    EXPECT_EQ(name.rfind("\\data5\\", 0), 0u) << name;
    EXPECT_EQ(name.size(), 16u) << name;
    EXPECT_EQ(name.substr(12), ".dat") << name;
    // The cast matters because isupper is undefined for negative char values other than EOF.
    for (char c : name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << name;
  }
  std::set<std::string> all(checked.begin(), checked.end());
  for (const char* save : PageSaveFiles) EXPECT_EQ(all.count(save), 0u) << save;
}

}  // namespace
