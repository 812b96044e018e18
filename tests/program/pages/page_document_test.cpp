// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/anim_doc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/anim_view.h"
#include "graphics/cell_sprite.h"
#include "pages/binary_out_file.h"
#include "pages/page_counter.h"
#include "pages/sprite.h"
#include "settings/file_catalogue.h"
#include "tests/support/album_directory.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/g5_picture.h"
#include "tests/support/save_files.h"

using namespace test;
using test_support::PageFile;

namespace {

const std::string StartLine = "CAnimDoc::ReadSprites: ***********Start Here***********";
// Written once the records have been read, so a log with the start line alone means that the file
// was missing or its header was refused.
const std::string EndLine = "CAnimDoc::ReadSprites: END";

// A sticker picture of 20 x 10: magenta in its top-left quarter, and its
// sticker number in the red of every other pixel, so pictures tell apart.
Painter StickerPainter(int number) {
  // Green is 40 in the left half and 200 in the right, which lets a test see whether a picture was
  // drawn flipped.
  return [number](int x, int y) { return x < 10 && y < 5 ? Magenta : RGB(number, x < 10 ? 40 : 200, 90); };
}

// One sticker as the page shows it, front (top-most) first.
struct Placed {
  // The order is flip, then depth, the reverse of the saved records given to PageFile. Depth grows
  // towards the back, and the front-most sticker has depth 11.
  int number, x, y, flipped, depth;
  bool operator==(const Placed&) const = default;
};

// GoogleTest finds this by the argument's type and uses it in failure messages.
void PrintTo(const Placed& p, std::ostream* out) {
  *out << "{" << p.number << " at " << p.x << "," << p.y << " flip " << p.flipped << " depth " << p.depth << "}";
}

// Builds a small album on disk and joins a real document to a real view. Sticker 5 has no picture
// here, and the tests of missing pictures depend on that: adding 5 to the list in SetUp would
// break them.
class PageDocument : public LoggedAlbumDirTest {
 protected:
  void SetUp() override {
    LoggedAlbumDirTest::SetUp();
    currentPage.SetIndex(1);
    // The blue value tells the pages apart: page 1 is 41, page 2 is 42.
    for (int page = 1; page <= NumberOfPages; ++page)
      WriteBytes(HostPath(PageBackgroundFiles[page]), G5Bytes(PageWidth, PageHeight, Solid(RGB(0, 0, 40 + page))));
    // The corner sheet: four 8 x 8 cells of different greens.
    WriteBytes(HostPath(CornerPieces[0].fileName),
               G5Bytes(32, 8, [](int x, int) { return RGB(0, 60 * (x / 8 + 1), 0); }));
    for (int n : {0, 1, 2, 27, 28, 30, 223})
      WriteBytes(HostPath(StickerImageFiles[n]), G5Bytes(20, 10, StickerPainter(n)));
    std::filesystem::create_directories(m_dir / "save5");
    // The document and its sprite list each hold a view pointer of their own, so both are set.
    view.SetDocument(&doc);
    doc.SetView(&view);
    doc.GetSprites().SetView(&view);
  }

  void TearDown() override {
    // currentPage is shared by all tests in the process; a test that ended on another page would
    // otherwise leave it there for the next one.
    currentPage.SetIndex(1);
    LoggedAlbumDirTest::TearDown();
  }

  std::filesystem::path HostPath(const std::string& name) const {
    // Album names start with a backslash. It has to go before the others become slashes, because
    // joining a path that starts with a slash would discard m_dir. "\save5\page01.sav" becomes
    // save5/page01.sav below m_dir.
    std::string relative = name.substr(1);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return m_dir / relative;
  }

  std::filesystem::path SaveFile(int page) const { return HostPath(PageSaveFiles[page]); }

  // SetUpPage comes first and gives the background and four corner pieces; LoadPage then adds the
  // stickers from the page's save file, if there is one.
  void StartUp() {
    doc.SetUpPage(nullptr, PageBackgroundFiles[currentPage.GetIndex()], CornerPieces);
    doc.LoadPage();
  }

  // Returns null when the picture can't be loaded, hence the check before the flip is set. A new
  // sticker goes to the front and pushes the others one deeper.
  CSprite* Stick(int number, int x, int y, int flipped = 0) {
    POINT at{x, y};
    CSprite* s = doc.AddSticker(StickerImageFiles[number], number, &at);
    if (s) s->SetFlip(flipped);
    return s;
  }

  // Walks from the back and inserts at the beginning, so the result is front first. Corner pieces
  // have depths below TopStickerDepth and are left out. GetPrev takes no argument: the list itself
  // keeps the place, so don't start another walk inside this loop.
  std::vector<Placed> Stickers() {
    std::vector<Placed> placed;
    CSpriteList& list = doc.GetSprites();
    for (CSprite* s = list.GetLast(); s; s = list.GetPrev())
      if (s->GetDepth() >= TopStickerDepth)
        placed.insert(placed.begin(), {s->GetStickerNumber(), s->GetX(), s->GetY(), s->IsFlipped(), s->GetDepth()});
    return placed;
  }

  // The other half of the list: the corner pieces, expected at depths 1 to 4 whatever happens to
  // the stickers.
  std::vector<int> CornerDepths() {
    std::vector<int> depths;
    CSpriteList& list = doc.GetSprites();
    for (CSprite* s = list.GetLast(); s; s = list.GetPrev())
      if (s->GetDepth() < TopStickerDepth) depths.insert(depths.begin(), s->GetDepth());
    return depths;
  }

  // The view is declared first and so destroyed last; the document's pointer to it stays valid
  // while the document is torn down.
  CAnimView view;
  CAnimDoc doc;
};

TEST_F(PageDocument, SaveFilesHoldOnlyTheStickers) {
  StartUp();
  EXPECT_EQ(doc.GetSprites().GetCount(), 4);
  doc.SavePage();
  EXPECT_EQ(ReadBytes(SaveFile(1)), PageFile({}));

  // The file holds a header of 16 bytes (a length of 4, the 8 letters and a version of 4) and 20
  // bytes for each sticker, so one sticker makes 36. The corner pieces are in the list but not in
  // the file.
  Stick(30, 100, 200, 1);
  doc.SavePage();
  EXPECT_EQ(ReadBytes(SaveFile(1)), PageFile({{30, 100, 200, 11, 1}}));
  EXPECT_EQ(ReadBytes(SaveFile(1)).size(), 36u);
  EXPECT_FALSE(std::filesystem::exists(SaveFile(1).string() + ".new"));
}

TEST_F(PageDocument, ThreeStickersComeBackInTheirOrder) {
  StartUp();
  Stick(0, 10, 20, 0);
  Stick(27, 300, 40, 1);
  Stick(223, 830, 570, 0);
  const std::vector<Placed> before = Stickers();
  // The sticker placed last is in front at 11, and the first one has been pushed back to 13.
  ASSERT_EQ(before, (std::vector<Placed>{{223, 830, 570, 0, 11}, {27, 300, 40, 1, 12}, {0, 10, 20, 0, 13}}));

  // TurnPage(2) stays on the page but saves it and sets it up again from its file; 1 goes to the
  // next page and 0 to the previous one. The count of 7 is three stickers and four corners, so
  // nothing is left over from before.
  doc.TurnPage(2);
  EXPECT_EQ(Stickers(), before);
  EXPECT_EQ(CornerDepths(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(doc.GetSprites().GetCount(), 7);
  EXPECT_EQ(currentPage.GetIndex(), 1);

  // To the next page and back again.
  doc.TurnPage(1);
  EXPECT_EQ(currentPage.GetIndex(), 2);
  EXPECT_TRUE(Stickers().empty());
  doc.TurnPage(0);
  EXPECT_EQ(currentPage.GetIndex(), 1);
  EXPECT_EQ(Stickers(), before);
}

TEST_F(PageDocument, SerialsCountOnAcrossSetUps) {
  WriteBytes(SaveFile(1), PageFile({{2, 5, 5, 11, 0}}));
  StartUp();
  std::vector<int> serials;
  CSpriteList& list = doc.GetSprites();
  for (CSprite* s = list.GetLast(); s; s = list.GetPrev()) serials.insert(serials.begin(), s->GetSerial());
  // The corners take 0 to 3 and the sticker from the file takes 4. Setting the page up again
  // doesn't restart the count, so its first corner gets 5.
  EXPECT_EQ(serials, (std::vector<int>{0, 1, 2, 3, 4}));
  doc.TurnPage(2);
  EXPECT_EQ(doc.GetSprites().GetFirst()->GetSerial(), 5);
}

TEST_F(PageDocument, TheReaderAcceptsOnlyItsOwnFormat) {
  // A result of 0 means that the header wasn't accepted, and 1 that the records were read. The
  // file has no record count, so running into its end is the normal finish and is logged even for
  // a good file. Records are stored bottom-most first: 1 before 28 comes back as 28, 1. Pictures
  // are loaded after the reading, so their failures are logged behind the end line.
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;  // null: no file at all
    std::vector<std::string> log;
    int result;
    std::vector<int> numbers;  // front first
  } cases[] = {
      {"missing file", nullptr, {StartLine}, 0, {}},
      {"magic differs in its last character",
       [] { return PageFile({{0, 1, 1, 11, 0}}, "GUMLEAF6"); },
       {StartLine}, 0, {}},
      {"version 1281",
       [] { return PageFile({{0, 1, 1, 11, 0}}, "GUMLEAF5", 1281); },
       {StartLine}, 0, {}},
      {"a record cut after 14 bytes",
       [] {
         std::vector<uint8_t> b = PageFile({{0, 1, 1, 11, 0}});
         // Keeps the 16 bytes of header and 14 of the record's 20; the partial record must give no
         // sticker.
         b.resize(30);
         return b;
       },
       {StartLine, "unexpected end of file", EndLine}, 1, {}},
      {"numbers 224 and -1 are skipped",
       [] { return PageFile({{1, 1, 1, 14, 0}, {224, 1, 1, 13, 0}, {-1, 1, 1, 12, 0}, {28, 1, 1, 11, 0}}); },
       {StartLine, "unexpected end of file", EndLine}, 1, {28, 1}},
      {"a sticker whose picture is gone",
       [] { return PageFile({{5, 1, 1, 12, 0}, {0, 1, 1, 11, 0}}); },
       {StartLine, "unexpected end of file", EndLine, "Failed to open file", "Failed to load Sprite; LPSTR"}, 1, {0}},
  };
  StartUp();
  for (const Case& c : cases) {
    // Clears the stickers of the case before. The save file is removed as well, so that the case
    // without one doesn't find an old one, and TakeLog drops what the setting up logged.
    doc.SetUpPage(nullptr, PageBackgroundFiles[1], CornerPieces);
    std::filesystem::remove(SaveFile(1));
    if (c.bytes) WriteBytes(SaveFile(1), c.bytes());
    TakeLog();
    EXPECT_EQ(doc.ReadSprites((m_dir / "save5" / "page01.sav").string()), c.result) << c.name;
    EXPECT_EQ(TakeLog(), c.log) << c.name;
    std::vector<int> numbers;
    for (const Placed& p : Stickers()) numbers.push_back(p.number);
    EXPECT_EQ(numbers, c.numbers) << c.name;
    EXPECT_EQ(CornerDepths(), (std::vector<int>{1, 2, 3, 4})) << c.name;
  }
}

// Records no placing on the page can make, and more than a page holds, from
// damaged files: the page gets what a child could have made of them, and the
// next save writes that.
TEST_F(PageDocument, TheReaderKeepsToWhatAPageCanHold) {
  const std::string LimitLine = "CAnimDoc::ReadSprites: more than 100 stickers; the rest is not read";
  auto manyRecords = [](int count) {
    std::vector<test_support::SavedSticker> records;
    // Each record gets a place of its own, up to 100,200 for the last of 101, well within the
    // limits, so none is dropped for its position.
    for (int i = 0; i < count; ++i) records.push_back({i % 2 ? 1 : 2, i, 2 * i, 11, 0});
    return records;
  };
  // A position is kept from -1024 to 1024 across and from -768 to 768 down, both ends included. A
  // record outside is dropped alone, and the reading goes on with the next one.
  struct Case {
    const char* name;
    std::vector<test_support::SavedSticker> records;  // bottom-most first
    size_t strayBytes;                                // after the last record
    std::vector<Placed> placed;                       // front first; empty with `count`
    size_t count;
    std::string lastLine;  // before the end line
  } cases[] = {
      {"x at INT_MAX, then a good record",
       {{0, INT32_MAX, 100, 11, 0}, {1, 5, 6, 11, 0}}, 0, {{1, 5, 6, 0, 11}}, 1, "unexpected end of file"},
      {"the far ends of a placing are kept",
       {{0, -1024, -768, 12, 0}, {1, 1024, 768, 11, 0}}, 0, {{1, 1024, 768, 0, 11}, {0, -1024, -768, 0, 12}}, 2,
       "unexpected end of file"},
      {"one pixel past them is dropped",
       {{0, 1025, 0, 14, 0}, {0, -1025, 0, 13, 0}, {0, 0, 769, 12, 0}, {0, 0, -769, 11, 0}, {0, INT32_MIN, 0, 11, 0}},
       0, {}, 0, "unexpected end of file"},
      {"any flip value but 0 is a flip", {{2, 1, 1, 12, 7}, {1, 1, 1, 11, -1}}, 0, {{1, 1, 1, 1, 11}, {2, 1, 1, 1, 12}},
       2, "unexpected end of file"},
      {"stray bytes after the last record", {{2, 3, 4, 11, 0}}, 19, {{2, 3, 4, 0, 11}}, 1, "unexpected end of file"},
      {"a full page", manyRecords(100), 0, {}, 100, "unexpected end of file"},
      {"101 records: the last is not read", manyRecords(101), 0, {}, 100, LimitLine},
      {"a damaged record counts as read", [&] {
         auto records = manyRecords(101);
         // The damaged record comes first and uses up one of the 100 reads. The 99 after it are
         // placed, and the last is not read although the page has room for it.
         records.front() = {0, INT32_MAX, 0, 11, 0};
         return records;
       }(), 0, {}, 99, LimitLine},
  };
  StartUp();
  for (const Case& c : cases) {
    doc.SetUpPage(nullptr, PageBackgroundFiles[1], CornerPieces);
    std::vector<uint8_t> bytes = PageFile(c.records);
    // 19 stray bytes are one short of a record, so they can't be taken for a sticker.
    bytes.resize(bytes.size() + c.strayBytes, 0x5A);
    WriteBytes(SaveFile(1), bytes);
    TakeLog();
    EXPECT_EQ(doc.ReadSprites(SaveFile(1).string()), 1) << c.name;
    const std::vector<std::string> log = TakeLog();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap around.
    ASSERT_GE(log.size(), 2u) << c.name;
    EXPECT_EQ(log[log.size() - 2], c.lastLine) << c.name;
    EXPECT_EQ(log.back(), EndLine) << c.name;
    const std::vector<Placed> placed = Stickers();
    EXPECT_EQ(placed.size(), c.count) << c.name;
    // The cases with many or no stickers give just a count, which was compared above.
    if (!c.placed.empty()) {
      EXPECT_EQ(placed, c.placed) << c.name;
    }
    // Draws what was accepted, including stickers that lie wholly outside the page, such as the
    // one at -1024,-768.
    view.Flush(nullptr);
  }
}

TEST_F(PageDocument, AStickerWithoutItsPictureIsNotPlaced) {
  StartUp();
  TakeLog();
  // The call fails without touching the list: the four corners remain. Its serial number is spent
  // all the same.
  EXPECT_EQ(doc.AddSticker(StickerImageFiles[5], 5, nullptr), nullptr);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Failed to open file", "Failed to load Sprite; LPSTR"}));
  EXPECT_EQ(doc.GetSprites().GetCount(), 4);
  CSprite* next = Stick(0, 1, 1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetSerial(), 5);  // the failed sticker used serial 4
}

TEST_F(PageDocument, BackgroundWithoutAViewOrPicture) {
  StartUp();
  Stick(0, 1, 1);
  // A null picture is refused before anything changes, so the sticker and the corners stay.
  EXPECT_EQ(doc.SetBackground(nullptr, nullptr), 0);
  EXPECT_EQ(doc.GetSprites().GetCount(), 5);

  doc.SetView(nullptr);
  TakeLog();
  auto* picture = new CMemoryDIB(8, 8);
  // Without a view the result is 0 as well, yet the new background is already in place, as the
  // same pointer and not a copy, and the sprites are gone. A result of 0 therefore doesn't mean
  // that the page is unchanged.
  EXPECT_EQ(doc.SetBackground(nullptr, picture), 0);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"CAnimView not available in CAnimDocBase::SetBackground"});
  EXPECT_EQ(doc.GetBackground(), picture);
  EXPECT_EQ(doc.GetSprites().GetCount(), 0);
}

TEST_F(PageDocument, PagesWrapAround) {
  currentPage.SetIndex(1);
  currentPage.PrevPage();
  EXPECT_EQ(currentPage.GetIndex(), NumberOfPages);
  currentPage.NextPage();
  EXPECT_EQ(currentPage.GetIndex(), 1);
}

TEST_F(PageDocument, AnInterruptedSaveLeavesTheOldFileWhole) {
  StartUp();
  Stick(1, 50, 60, 1);
  doc.SavePage();
  const std::vector<uint8_t> saved = ReadBytes(SaveFile(1));
  ASSERT_EQ(saved.size(), 36u);

  Stick(2, 70, 80);
  {
    // The second record breaks off half-way, as when the disk fills up.
    FileSizeLimit full{46};
    // The limit of 46 leaves room for the header (16), the first record (20) and 10 bytes of the
    // second. The save must report 0, keep the old 36 bytes and leave no partial file behind.
    EXPECT_EQ(doc.SavePage(), 0);
  }
  EXPECT_EQ(ReadBytes(SaveFile(1)), saved);
  EXPECT_FALSE(std::filesystem::exists(SaveFile(1).string() + ".new"));
}

TEST_F(PageDocument, APageThatCantBeSavedTurnsAndWaitsInMemoryUntilASaveWorks) {
  StartUp();
  Stick(0, 10, 20);
  Stick(30, 100, 200, 1);
  const std::vector<Placed> before = Stickers();
  WriteBytes(SaveFile(2), PageFile({{28, 400, 300, 11, 1}}));
  // The save file can't replace a folder of its name.
  std::filesystem::remove(SaveFile(1));
  // A folder in the save file's place makes the save fail even for root, whom permissions wouldn't
  // stop.
  std::filesystem::create_directory(SaveFile(1));

  // The turn goes ahead although page 1 can't be saved. Its stickers are kept in memory and must
  // not appear on page 2, which shows those of its own file.
  doc.TurnPage(1);
  EXPECT_EQ(currentPage.GetIndex(), 2);
  EXPECT_EQ(Stickers(), (std::vector<Placed>{{28, 400, 300, 1, 11}}));
  EXPECT_TRUE(doc.HasUnsavedPages());
  EXPECT_EQ(doc.LastSaveFailure().folder, (m_dir / "save5").string());
  EXPECT_EQ(doc.LastSaveFailure().reason, "Is a directory");
  EXPECT_TRUE(doc.TakeFirstSaveFailure());
  EXPECT_FALSE(doc.TakeFirstSaveFailure()) << "only the first failure of a run is told";

  Stick(2, 70, 80);
  doc.TurnPage(0);  // page 2 saves, page 1 still can't
  EXPECT_EQ(currentPage.GetIndex(), 1);
  EXPECT_EQ(Stickers(), before) << "shown from memory";
  // Saving and setting up in place fails to save again, and the page must then come from memory,
  // not from the file. As this is still the same run of failures, no first failure is reported.
  doc.TurnPage(2);
  EXPECT_EQ(Stickers(), before);
  EXPECT_EQ(CornerDepths(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(doc.TakeFirstSaveFailure());

  // Once the folder is gone, a turn from another page saves page 1 as it was.
  doc.TurnPage(1);
  std::filesystem::remove(SaveFile(1));
  Stick(1, 5, 5);
  // Going from page 2 to page 3 saves the page being left and also tries the waiting page 1 again.
  // Page 2 then has three stickers: the one from its file and the two stuck on here, 76 bytes in
  // all.
  doc.TurnPage(1);
  EXPECT_FALSE(doc.HasUnsavedPages());
  EXPECT_EQ(ReadBytes(SaveFile(1)), PageFile({{0, 10, 20, 12, 0}, {30, 100, 200, 11, 1}}));
  EXPECT_EQ(ReadBytes(SaveFile(2)).size(), 16u + 3 * 20);
}

// A FIFO stands for every file that is there but can't be read (no access, an
// I/O error): root, which runs the tests, reads even a file of mode 000.
TEST_F(PageDocument, APageWhoseFileCantBeReadIsNeverSavedOverAndGoesOnTopOnceItCanBeRead) {
  ASSERT_EQ(mkfifo(SaveFile(2).c_str(), 0600), 0);
  const std::filesystem::path rescued = m_dir / "save5" / "page02.rescued.sav";
  StartUp();
  doc.TurnPage(1);
  EXPECT_EQ(currentPage.GetIndex(), 2);
  EXPECT_TRUE(Stickers().empty());
  doc.TurnPage(2);
  EXPECT_FALSE(doc.HasUnsavedPages()) << "nothing changed, so nothing needs saving";

  Stick(27, 300, 40);
  // The save is refused because writing would lose whatever the unreadable file holds. The sticker
  // goes to a rescue file, and the page counts as unsaved.
  EXPECT_EQ(doc.SavePage(), 0);
  doc.TurnPage(1);
  EXPECT_EQ(doc.UnsavedPageCount(), 1);
  EXPECT_EQ(doc.LastSaveFailure().reason, "its file there can't be read");
  EXPECT_EQ(doc.LastSaveFailure().rescueFolder, (m_dir / "save5").string());
  EXPECT_EQ(ReadBytes(rescued), PageFile({{27, 300, 40, 11, 0}})) << "a copy waits beside it";
  doc.SaveUnsavedPages();
  doc.TurnPage(1);
  EXPECT_EQ(doc.UnsavedPageCount(), 1) << "one page, however often it fails";
  EXPECT_TRUE(std::filesystem::is_fifo(SaveFile(2)));

  // The turns since have led to page 4, so two steps back reach page 2.
  doc.TurnPage(0);
  doc.TurnPage(0);
  EXPECT_EQ(Stickers(), (std::vector<Placed>{{27, 300, 40, 0, 11}})) << "shown from memory";

  // Mended: what the file holds stays beneath, and the one sticker doubled is kept once.
  std::filesystem::remove(SaveFile(2));
  WriteBytes(SaveFile(2), PageFile({{1, 5, 5, 12, 0}, {27, 300, 40, 11, 0}}));
  Stick(0, 60, 70);
  // Staying on the page saves it, which now can read the file and merge: 1 and 27 from the file,
  // then 0 from memory on top. 27 is the same in both and appears once. The rescue file goes once
  // its contents are in the page file.
  doc.TurnPage(2);
  EXPECT_FALSE(doc.HasUnsavedPages());
  EXPECT_FALSE(std::filesystem::exists(rescued));
  const std::vector<Placed> merged = Stickers();
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ((std::vector<int>{merged[0].number, merged[1].number, merged[2].number}), (std::vector<int>{0, 27, 1}));
}

// A rescued page comes back on top of its page file, and waits while that file can't be read.
TEST_F(PageDocument, RescuedPagesComeBackOnTopOfTheirFiles) {
  // Three situations: page 1 has both files and shares sticker 2 between them, page 3 has a rescue
  // file alone, and page 4 has a page file that can't be read.
  const std::filesystem::path rescued1 = m_dir / "save5" / "page01.rescued.sav";
  WriteBytes(SaveFile(1), PageFile({{1, 5, 5, 12, 0}, {2, 6, 6, 11, 0}}));
  WriteBytes(rescued1, PageFile({{2, 6, 6, 12, 0}, {0, 70, 80, 11, 1}}));
  const std::filesystem::path rescued3 = m_dir / "save5" / "page03.rescued.sav";
  WriteBytes(rescued3, PageFile({{28, 1, 2, 11, 0}}));
  ASSERT_EQ(mkfifo(SaveFile(4).c_str(), 0600), 0);
  const std::filesystem::path rescued4 = m_dir / "save5" / "page04.rescued.sav";
  WriteBytes(rescued4, PageFile({{30, 1, 2, 11, 0}}));

  doc.BringBackRescuedPages();
  // Sticker 2 is kept as the page file has it, and 0 is added after it, which puts it on top.
  // Records keep the depths they came with, so two of them say 11; their order in the file is what
  // counts.
  EXPECT_EQ(ReadBytes(SaveFile(1)), PageFile({{1, 5, 5, 12, 0}, {2, 6, 6, 11, 0}, {0, 70, 80, 11, 1}}));
  EXPECT_EQ(ReadBytes(SaveFile(3)), PageFile({{28, 1, 2, 11, 0}}));
  EXPECT_FALSE(std::filesystem::exists(rescued1));
  EXPECT_FALSE(std::filesystem::exists(rescued3));
  EXPECT_TRUE(std::filesystem::is_fifo(SaveFile(4)));
  // Both files of page 4 stay as they were, so the rescued sticker is still there for a later
  // attempt.
  EXPECT_EQ(ReadBytes(rescued4), PageFile({{30, 1, 2, 11, 0}}));
}

TEST(MergeOnTop, KeepsWhatIsBelowAddsWhatItLacksAndStopsAtWhatAPageHolds) {
  const StickerRecord a{1, 10, 10, 11, 0}, b{2, 20, 20, 12, 0}, c{3, 30, 30, 13, 1};
  // Two stickers are the same when number, position and flip agree. Depth is ignored, since it
  // shifts whenever something is placed in front: bDeeper matches b, but aFlipped is not a.
  const StickerRecord aFlipped{1, 10, 10, 11, 1}, bDeeper{2, 20, 20, 40, 0};
  // Equal stickers are matched one for one. With a once below and twice above, one is matched and
  // the other added; with a twice below and once above, nothing is added. What is below is kept
  // first, and above fills the rest up to the limit: with room for two, a and b stay and c is
  // dropped.
  struct Case {
    const char* name;
    std::vector<StickerRecord> below, above;
    int most;
    std::vector<StickerRecord> merged;
  } cases[] = {
      {"nothing below", {}, {a, b}, 100, {a, b}},
      {"the page read back from its own file", {a, b}, {a, bDeeper, c}, 100, {a, b, c}},
      {"a flip makes another sticker", {a}, {aFlipped}, 100, {a, aFlipped}},
      {"a sticker twice below and once above", {a, a}, {a, c}, 100, {a, a, c}},
      {"twice above, once below", {a}, {a, a}, 100, {a, a}},
      {"full below", {a, b}, {c}, 2, {a, b}},
      {"filled up in the order of above", {a}, {b, c}, 2, {a, b}},
  };
  for (const Case& t : cases) EXPECT_EQ(MergeOnTop(t.below, t.above, t.most), t.merged) << t.name;
}

TEST_F(PageDocument, APageWithoutItsPictureGetsAPlainOneAndKeepsItsOwnStickers) {
  WriteBytes(SaveFile(2), PageFile({{28, 400, 300, 11, 1}}));
  // Page 2 loses its picture but keeps its save file. Page 1 gets a different sticker, so one
  // carried over by the turn would show up in the list.
  std::filesystem::remove(HostPath(PageBackgroundFiles[2]));
  StartUp();
  Stick(0, 10, 20);

  doc.TurnPage(1);
  ASSERT_NE(doc.GetBackground(), nullptr);
  EXPECT_EQ(doc.GetBackground()->GetWidth(), PageWidth);
  EXPECT_EQ(doc.GetBackground()->GetHeight(), PageHeight);
  // A point in the middle of the page, away from the corner pieces and the sticker.
  EXPECT_EQ(PixelOf(*doc.GetBackground(), 422, 294), RGB(250, 246, 230));
  EXPECT_EQ(Stickers(), (std::vector<Placed>{{28, 400, 300, 1, 11}}));
  EXPECT_EQ(CornerDepths(), (std::vector<int>{1, 2, 3, 4}));

  // Saving with the plain background must write the page's own sticker unchanged.
  doc.SavePage();
  EXPECT_EQ(ReadBytes(SaveFile(2)), PageFile({{28, 400, 300, 11, 1}}));
}

TEST_F(PageDocument, TheViewComposesThePage) {
  StartUp();
  // Draws the bare page first, so that the check of the dirty list below is about the two
  // stickers.
  view.Flush(nullptr);
  Stick(30, 100, 200, 0);
  Stick(1, 400, 300, 1);
  ASSERT_FALSE(view.GetDirtyList().empty());
  view.Flush(nullptr);
  // A reference to the view's own buffer, so the checks after the later Render see the new pixels
  // through it.
  const CMemoryDIB& page = *view.GetBuffer();
  const COLORREF background = RGB(0, 0, 41);
  EXPECT_EQ(PixelOf(page, 500, 100), background);
  EXPECT_EQ(PixelOf(page, 102, 202), background);        // magenta quarter shows the page
  EXPECT_EQ(PixelOf(page, 112, 202), RGB(30, 200, 90));  // right half, unflipped
  EXPECT_EQ(PixelOf(page, 102, 207), RGB(30, 40, 90));
  // Flipping mirrors the columns: 2 pixels in from the left shows column 17 of the picture, which
  // is green 200. At 12 pixels in, column 7 shows, in the magenta quarter, so the background comes
  // through.
  EXPECT_EQ(PixelOf(page, 402, 302), RGB(1, 200, 90));   // flipped: right half on the left
  EXPECT_EQ(PixelOf(page, 412, 302), background);
  EXPECT_EQ(PixelOf(page, 0, 0), RGB(0, 60, 0));          // corner pieces
  // The fourth cell of the corner sheet, green 60 * 4 = 240, at the bottom right.
  EXPECT_EQ(PixelOf(page, 843, 587), RGB(0, 240, 0));

  // Rendering only an area leaves the rest of the buffer alone.
  test::Paint(*view.GetBuffer(), Solid(White));
  // The area ends at x 110. The sticker reaches to 119, so its pixel at 105 is drawn again while
  // the one at 112 must keep the white just painted.
  RECT area{100, 200, 110, 210};
  view.Render(&area);
  EXPECT_EQ(PixelOf(page, 105, 207), RGB(30, 40, 90));
  EXPECT_EQ(PixelOf(page, 112, 202), White);
}

}  // namespace
