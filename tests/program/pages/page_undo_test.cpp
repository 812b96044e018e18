// SPDX-License-Identifier: GPL-3.0-or-later
// The steps back and forth of a page's changes, made as the child makes them
// (through the view), and the versions every save keeps on the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/cursor_mode.h"
#include "graphics/anim_view.h"
#include "pages/anim_doc.h"
#include "pages/page_counter.h"
#include "pages/page_history.h"
#include "pages/page_versions.h"
#include "pages/sprite.h"
#include "screens/sound_effects.h"
#include "settings/file_catalogue.h"
#include "settings/initialization.h"
#include "tests/support/album_directory.h"
#include "tests/support/g5_picture.h"
#include "tests/support/save_files.h"

using namespace test;
using test_support::PageFile;

namespace {

namespace fs = std::filesystem;

// Plays mouse gestures on a view and document set up in a scratch album, then compares the page's
// stickers before and after each step. SetUp writes pictures and a save file for page 1, joins
// view, document and sprite list, and loads the page. The helpers turn one change into its
// presses, moves and releases, and Records reads the outcome back. TurnPage saves the page being
// left, and those saves leave the versions on the disk: 1 goes forward, 0 goes back, 2 sets the
// same page up again.
class PageUndo : public AlbumDirTest {
 protected:
  void SetUp() override {
    AlbumDirTest::SetUp();
    // LoadPage takes no page number, so the current page must be set before the document loads.
    currentPage.SetIndex(1);
    ShowMoveHelp = 0;
    for (int page = 1; page <= NumberOfPages; ++page)
      WriteBytes(HostPath(PageBackgroundFiles[page]), G5Bytes(PageWidth, PageHeight, Solid(RGB(0, 0, 40 + page))));
    WriteBytes(HostPath(CornerPieces[0].fileName), G5Bytes(32, 8, Solid(RGB(0, 90, 0))));
    for (int n : {0, 1, 2})
      WriteBytes(HostPath(StickerImageFiles[n]), G5Bytes(20, 10, Solid(RGB(100 + n, 40, 90))));
    fs::create_directories(m_dir / "save5");
    // Three stickers, 0 at the bottom, 2 on top; none overlaps another.
    WriteBytes(SaveFile(1), PageFile({{0, 100, 100, 13, 0}, {1, 300, 100, 12, 0}, {2, 500, 100, 11, 0}}));
    view.SetDocument(&doc);
    doc.SetView(&view);
    doc.GetSprites().SetView(&view);
    doc.SetUpPage(nullptr, PageBackgroundFiles[1], CornerPieces);
    doc.LoadPage();
  }

  // The cursor mode and the current page are shared with the tests that follow: Remove sets its
  // mode without putting it back, and the page tests turn pages.
  void TearDown() override {
    view.LetGoOfDraggedSticker();
    SetCursorMode(CursorArrow);
    currentPage.SetIndex(1);
    AlbumDirTest::TearDown();
  }

  // The first character, the leading separator, is cut off because joining an absolute path to
  // m_dir would throw m_dir away: "\save5\x.sav" becomes "/save5/x.sav", then m_dir/"save5/x.sav".
  fs::path HostPath(std::string name) const {
    std::replace(name.begin(), name.end(), '\\', '/');
    return m_dir / name.substr(1);
  }
  fs::path SaveFile(int page) const { return HostPath(PageSaveFiles[page]); }

  // The page's stickers as its file keeps them, bottom-most first.
  std::vector<StickerRecord> Records() {
    std::vector<StickerRecord> records;
    CSpriteList& sprites = doc.GetSprites();
    // A smaller depth lies nearer the top, so the walk from the last sprite gives 13, 12, 11. The
    // list keeps the position for GetPrev, so nothing else may walk it inside this loop.
    for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev())
      if (s->GetDepth() >= TopStickerDepth)
        records.push_back({s->GetStickerNumber(), s->GetX(), s->GetY(), s->GetDepth(), s->IsFlipped()});
    return records;
  }

  // The new sticker hangs on the cursor and is put down by a press, not by a release as in Move.
  // Drop(1, 600, 400) presses at (630, 440). A failed ASSERT leaves only this helper; the calling
  // test goes on.
  void Drop(int number, int x, int y) {
    POINT at{x, y};
    CSprite* added = doc.AddSticker(StickerImageFiles[number], number, &at);
    ASSERT_NE(added, nullptr);
    view.StartNewStickerDrag(nullptr, x, y, added);
    view.OnMouseMove(nullptr, 0, x + 30, y + 40);
    view.OnLButtonDown(nullptr, MK_LBUTTON, x + 30, y + 40);
  }
  void Move(int x, int y, int toX, int toY) {
    view.OnLButtonDown(nullptr, MK_LBUTTON, x, y);
    view.OnMouseMove(nullptr, MK_LBUTTON, toX, toY);
    view.OnLButtonUp(nullptr, 0, toX, toY);
  }
  // Flips the sticker under the point; while a new sticker is still being dragged, the same button
  // takes that one away instead.
  void Flip(int x, int y) { view.OnRButtonDown(nullptr, 0, x, y); }
  void Remove(int x, int y) {
    SetCursorMode(CursorRemove);
    view.OnLButtonDown(nullptr, MK_LBUTTON, x, y);
  }
  // As the broom does it: the page saved, cleared and set up again.
  void Clear() {
    doc.SaveShownPage();
    view.ClearAll();
    doc.TurnPage(2);
  }

  // Declared before doc and so destroyed after it: the view pointer that the document holds stays
  // good for the document's whole life.
  CAnimView view;
  CAnimDoc doc;
};

TEST_F(PageUndo, EachChangeIsTakenBackAndMadeAgainExactlyWithItsSound) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int sound;
  };
  // The cases run in turn on one page. Each ends with its change undone, so the next finds the
  // three stickers where its coordinates expect them, five pixels in from their recorded
  // positions.
  const Case cases[] = {
      {"a new sticker dropped", [this] { Drop(1, 600, 400); }, SoundStick},
      {"the bottom sticker moved, and so to the top", [this] { Move(105, 105, 400, 300); }, SoundStick},
      {"a sticker flipped", [this] { Flip(305, 105); }, SoundFlip},
      {"the middle sticker removed, a gap in the depths left", [this] { Remove(305, 105); }, SoundRemove},
      {"the page cleared", [this] { Clear(); }, SoundClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<StickerRecord> before = Records();
    c.change();
    const std::vector<StickerRecord> after = Records();
    ASSERT_NE(after, before);

    EXPECT_EQ(doc.UndoChange(), c.sound);
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(doc.RedoChange(), c.sound);
    EXPECT_EQ(Records(), after);
    EXPECT_EQ(doc.RedoChange(), std::nullopt);
    // Back again, and the file after a turn is the page as it was.
    ASSERT_EQ(doc.UndoChange(), c.sound);
    doc.TurnPage(2);
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(doc.UndoChange(), std::nullopt) << "one step taken back: nothing else to undo";
  }
  // Five changes made, undone and saved over leave the file byte for byte as SetUp wrote it.
  EXPECT_EQ(ReadBytes(SaveFile(1)), PageFile({{0, 100, 100, 13, 0}, {1, 300, 100, 12, 0}, {2, 500, 100, 11, 0}}));
}

TEST_F(PageUndo, StepsGoBackOneByOneDepthGapsIncludedAndANewChangeEndsTheRedo) {
  const std::vector<StickerRecord> start = Records();
  Remove(305, 105);
  const std::vector<StickerRecord> gapped = Records();
  ASSERT_EQ(gapped, (std::vector<StickerRecord>{{0, 100, 100, 13, 0}, {2, 500, 100, 11, 0}}));
  Flip(505, 105);
  // A new sticker dropped and taken away again with the right button is no change.
  POINT at{700, 400};
  // Had this sticker counted as a step, the first undo below would answer with its sound and not
  // with SoundFlip.
  view.StartNewStickerDrag(nullptr, 700, 400, doc.AddSticker(StickerImageFiles[0], 0, &at));
  view.OnRButtonDown(nullptr, 0, 700, 400);
  EXPECT_EQ(doc.UndoChange(), SoundFlip);
  EXPECT_EQ(Records(), gapped);
  EXPECT_EQ(doc.UndoChange(), SoundRemove);
  EXPECT_EQ(Records(), start);
  EXPECT_EQ(doc.UndoChange(), std::nullopt);

  // Both steps are undone here. Redoing the removal leaves the old flip still waiting, and the
  // flip of another sticker then drops it.
  EXPECT_EQ(doc.RedoChange(), SoundRemove);
  Flip(105, 105);
  EXPECT_EQ(doc.RedoChange(), std::nullopt) << "the flip undone is gone once another change is made";
}

TEST_F(PageUndo, EachPageKeepsItsOwnStepsAcrossTurnsAndManyOfThem) {
  Flip(105, 105);
  const std::vector<StickerRecord> pageOneFlipped = Records();
  doc.TurnPage(1);
  Drop(2, 200, 200);
  const std::vector<StickerRecord> pageTwo = Records();
  doc.TurnPage(0);
  ASSERT_EQ(Records(), pageOneFlipped);
  // Thirty flips, an even number, leave the sticker as it was, so the records alone would not show
  // the undoing; the sound of each step does.
  for (int i = 0; i < 30; ++i) Flip(505, 105);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(doc.UndoChange(), SoundFlip) << "step " << i;
  EXPECT_EQ(Records(), pageOneFlipped);
  // The 31st step back is the flip made before the two turns, so the history has to hold at least
  // 31 steps and outlive a change of page.
  EXPECT_EQ(doc.UndoChange(), SoundFlip);
  EXPECT_EQ(Records()[0].flipped, 0);
  doc.TurnPage(1);
  EXPECT_EQ(Records(), pageTwo);
  EXPECT_EQ(doc.UndoChange(), SoundStick);
  EXPECT_TRUE(Records().empty());
}

TEST(PageHistorySteps, TheOldestStepsGoPastTheMost) {
  CPageHistory history;
  history.Shown(1, {});
  // Each round gives another x, so no change equals the one before it. Five more than the limit
  // are made, and only the limit can be undone.
  for (int i = 1; i <= static_cast<int>(CPageHistory::MostSteps) + 5; ++i)
    history.Changed(1, {{0, i, 0, 11, 0}}, SoundStick);
  int steps = 0;
  while (history.Undo(1)) ++steps;
  EXPECT_EQ(steps, static_cast<int>(CPageHistory::MostSteps));
}

// Versions of page 1 as the page's saves leave them.
class PageVersionsOnDisk : public PageUndo {
 protected:
  // Newest first: the tests take the front name as the latest version and the back one as the
  // oldest.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const CAnimDoc::KeptVersion& v : doc.PageVersions(1)) names.push_back(v.name);
    return names;
  }
  std::vector<int> Counts() {
    std::vector<int> counts;
    for (const CAnimDoc::KeptVersion& v : doc.PageVersions(1)) counts.push_back(v.stickers);
    return counts;
  }
};

TEST_F(PageVersionsOnDisk, EverySaveThatChangesThePageKeepsTheOneItReplacesTwentyAtMost) {
  doc.TurnPage(2);
  EXPECT_TRUE(Names().empty()) << "a save that changes nothing keeps nothing";
  Remove(305, 105);
  doc.TurnPage(2);
  // The version holds the page as it was before the save, hence three stickers although the page
  // now has two.
  ASSERT_EQ(Counts(), (std::vector<int>{3}));
  const fs::path kept = m_dir / "save5/history/page01" / (Names()[0] + ".sav");
  EXPECT_EQ(ReadBytes(kept), PageFile({{0, 100, 100, 13, 0}, {1, 300, 100, 12, 0}, {2, 500, 100, 11, 0}}));
  struct stat folder {};
  ASSERT_EQ(stat((m_dir / "save5/history/page01").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // With the version from the removal these make 25, so the five oldest go. The one with three
  // stickers is among them, which is why all counts below are 2.
  for (int i = 0; i < 24; ++i) {
    Flip(105, 105);
    doc.TurnPage(2);
  }
  // Many in one second: the counter keeps them apart and in order, the oldest went.
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), CPageVersions::MostVersions);
  // Counts the folder's entries themselves, so a leftover that the document does not list would
  // show up too.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "save5/history/page01"), fs::directory_iterator{}), 20);
  EXPECT_EQ(Counts(), std::vector<int>(20, 2));
  const auto before = ReadBytes(m_dir / "save5/history/page01" / (names[0] + ".sav"));
  const auto current = ReadBytes(SaveFile(1));
  EXPECT_NE(before, current);

  // The newest brought back; the page as it was became the newest version.
  const CAnimDoc::Restored restored = doc.RestorePageVersion(1, "");
  ASSERT_TRUE(restored.done) << restored.problem;
  EXPECT_EQ(restored.version, names[0]);
  EXPECT_EQ(ReadBytes(SaveFile(1)), before);
  // Restoring keeps the replaced page as a version first; with 20 already there, the oldest makes
  // room and the number stays the same.
  EXPECT_EQ(ReadBytes(m_dir / "save5/history/page01" / (Names()[0] + ".sav")), current);
  EXPECT_EQ(Names().size(), 20u);

  // One by name; a name that is none is refused as such.
  const std::string oldest = Names().back();
  // Read before the restoring, which can add a version and so push this oldest one out.
  const auto oldestBytes = ReadBytes(m_dir / "save5/history/page01" / (oldest + ".sav"));
  ASSERT_TRUE(doc.RestorePageVersion(1, oldest).done);
  EXPECT_EQ(ReadBytes(SaveFile(1)), oldestBytes);
  const CAnimDoc::Restored unknown = doc.RestorePageVersion(1, "20000101T000000");
  EXPECT_FALSE(unknown.done);
  EXPECT_TRUE(unknown.badName);
}

TEST_F(PageVersionsOnDisk, AVersionFolderPlantedAsALinkIsNotFollowedAndThePageIsSavedAllTheSame) {
  const fs::path elsewhere = m_dir / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(m_dir / "save5/history");
  // The link stands where the versions of page 1 would go before any has been kept. The old page
  // then goes unkept, but its save must not depend on that.
  fs::create_directory_symlink(elsewhere, m_dir / "save5/history/page01");
  Remove(305, 105);
  doc.TurnPage(2);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(ReadBytes(SaveFile(1)), PageFile({{0, 100, 100, 13, 0}, {2, 500, 100, 11, 0}}));
  EXPECT_FALSE(doc.RestorePageVersion(1, "").done);
}

}  // namespace
