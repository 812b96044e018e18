// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/sprite_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/off_screen_buffer_view.h"
#include "pages/sprite.h"
#include "tests/support/album_directory.h"
#include "tests/support/g5_picture.h"

using namespace test;
using SpriteListFiles = LoggedAlbumDirTest;

namespace {

// A view that only collects dirty rectangles.
struct DirtyRecorder : COffScreenBufferView {
  void Render(const RECT*) override {}
  // Reads the view's list backwards, so the rectangle raised first comes out first. The expected
  // vectors below are written in that order.
  std::vector<RECT> Dirty() const { return {GetDirtyList().rbegin(), GetDirtyList().rend()}; }
};

// The sprite comes back on the heap without an owner, so each test gives it to a list or holds it
// in a unique_ptr. The default depth is the one at which Add puts a sticker in front of the
// stickers already there.
CSprite* MakeSprite(int x, int y, int w, int h, const Painter& painter, int depth = TopStickerDepth) {
  POINT at{x, y};
  auto* s = new CSprite(0, 0, &at);
  // Gives the sprite its size and picture, so it has to come before Paint.
  s->Create(w, h);
  Paint(*s, painter);
  s->SetDepthQuiet(depth);
  return s;
}

// Walks from the back with GetLast and GetPrev and puts each depth in at the start, so the front
// sprite ends at index 0. GetPrev takes no argument: the list itself remembers where the walk
// stands, so two walks of one list must not be mixed.
std::vector<int> DepthsFrontToBack(CSpriteList& list) {
  std::vector<int> depths;
  for (CSprite* s = list.GetLast(); s; s = list.GetPrev()) depths.insert(depths.begin(), s->GetDepth());
  return depths;
}

// Walks just as DepthsFrontToBack does, so index i here is the sprite whose depth stands at index
// i there.
std::vector<CSprite*> FrontToBack(CSpriteList& list) {
  std::vector<CSprite*> order;
  for (CSprite* s = list.GetLast(); s; s = list.GetPrev()) order.insert(order.begin(), s);
  return order;
}

// A walk that finds nothing more gives null, both on an empty list and after the only sprite.
TEST(SpriteList, EmptyAndSingleSpriteWalks) {
  CSpriteList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.GetLast(), nullptr);
  EXPECT_EQ(list.GetPrev(), nullptr);
  EXPECT_EQ(list.HitTest(1, 1), nullptr);

  CSprite* s = MakeSprite(0, 0, 4, 4, Solid(Red));
  list.Add(s);
  EXPECT_EQ(list.GetLast(), s);
  EXPECT_EQ(list.GetPrev(), nullptr);
  EXPECT_EQ(list.GetFirst(), s);
}

TEST(SpriteList, HitTestsLookThroughMagentaAndFollowTheFlip) {
  CSpriteList list;
  // Bottom: opaque red 10 x 10 at (0, 0). Top: 6 x 4 at (2, 2), magenta in its left half.
  CSprite* below = MakeSprite(0, 0, 10, 10, Solid(Red));
  // On the page the sprite covers x 2 to 7 and y 2 to 5. Its columns 0 to 2 are magenta, so x 2 to
  // 4 look through and x 5 to 7 are blue.
  CSprite* top = MakeSprite(2, 2, 6, 4, [](int x, int) { return x < 3 ? Magenta : Blue; });
  list.Add(below);
  list.Add(top);  // depth 10 goes in front of the sticker renumbered to 11
  ASSERT_EQ(list.GetFirst(), top);

  struct Case {
    int x, y;
    // Null where no sprite answers, as at (10, 10), one past the last column and row of the 10 x
    // 10 sprite.
    CSprite* expected;
  } unflipped[] = {
      {2, 2, below},   // the top sprite's own corner point never hits it
      {6, 3, top},     // opaque right half
      {3, 3, below},   // through magenta to the sprite below
      {7, 5, top},     // last column and row inside
      {8, 3, below},   // right edge is exclusive
      {0, 5, nullptr}, // the bottom sprite's left column
      {10, 10, nullptr},
  };
  for (const Case& c : unflipped) EXPECT_EQ(list.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;

  // Page x 3 is the sprite's column 1, which the flip reads from column 6 - 1 - 1 = 4, a blue one.
  // Page x 6 is column 4 and reads the magenta column 1.
  top->ToggleFlip();  // now magenta on the right, blue on the left
  EXPECT_EQ(list.HitTest(3, 3), top);
  EXPECT_EQ(list.HitTest(6, 3), below);

  top->Hide();  // hidden sprites are not drawn but still hit
  EXPECT_EQ(list.HitTest(3, 3), top);
}

TEST(Sprite, OnlyTheExactKeyIsTransparent) {
  std::unique_ptr<CSprite> magenta{MakeSprite(0, 0, 4, 4, Solid(Magenta))};
  // One step of green away from the key is enough to make a pixel opaque, for hit tests and for
  // drawing alike.
  std::unique_ptr<CSprite> nearly{MakeSprite(0, 0, 4, 4, Solid(RGB(255, 1, 255)))};
  // Row and column 0 are left out, because a sprite's left column gives no hit even where it is
  // opaque.
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 4; ++x) {
      EXPECT_EQ(magenta->HitTest(x, y), 0);
      EXPECT_EQ(nearly->HitTest(x, y), 1);
    }
  CMemoryDIB page(4, 4);
  Paint(page, Solid(Green));
  // The null clip sets no limit, so the page stays green here only because key pixels are skipped.
  magenta->Draw(&page, nullptr);
  EXPECT_EQ(PixelOf(page, 2, 2), Green);
  nearly->Draw(&page, nullptr);
  EXPECT_EQ(PixelOf(page, 2, 2), RGB(255, 1, 255));
}

TEST(Sprite, DrawHonoursClipFlipAndVisibility) {
  // Lies on page x 2 to 4 and y 1 to 2, with red in its first column only.
  std::unique_ptr<CSprite> s{MakeSprite(2, 1, 3, 2, [](int x, int) { return x == 0 ? Red : Blue; })};
  CMemoryDIB page(8, 4);
  Paint(page, Solid(White));

  // The right edge is exclusive: 3 lets x 2 through and keeps x 3 white.
  RECT clip{0, 0, 3, 4};  // only the sprite's left column
  s->Draw(&page, &clip);
  EXPECT_EQ(PixelOf(page, 2, 1), Red);
  EXPECT_EQ(PixelOf(page, 3, 1), White);

  s->SetFlip(1);
  s->Draw(&page, nullptr);
  EXPECT_EQ(PixelOf(page, 2, 2), Blue);
  EXPECT_EQ(PixelOf(page, 4, 2), Red);
  EXPECT_EQ(PixelOf(*s, 0, 0), Red);  // flipping never touches the picture

  // A fresh white page, so that the pixels of the earlier draws can't hide what the next two do.
  Paint(page, Solid(White));
  s->Hide();
  s->Draw(&page, nullptr);
  // Shown again before the second draw, so that the clip alone has to keep the sprite off the
  // page.
  s->Show();
  RECT outside{6, 0, 8, 4};
  s->Draw(&page, &outside);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(PixelOf(page, x, 1), White);
}

// After each Add the stickers count up from 11, front to back, while depths 1 to 4 keep their
// values. A new sticker arrives at 10, between the corners and the rest, and so becomes the front
// sticker at 11.
TEST(SpriteList, AddRenumbersStickersAndLeavesCornersAlone) {
  DirtyRecorder view;
  CSpriteList list;
  list.SetView(&view);
  for (int corner = 1; corner <= 4; ++corner) list.Add(MakeSprite(0, 0, 2, 2, Solid(Red), corner));
  std::vector<CSprite*> stickers;
  for (int i = 0; i < 5; ++i) {
    stickers.push_back(MakeSprite(10 * i, 0, 5, 5, Solid(Blue)));
    list.Add(stickers.back());
  }
  EXPECT_EQ(DepthsFrontToBack(list), (std::vector<int>{1, 2, 3, 4, 11, 12, 13, 14, 15}));
  CSprite* newest = MakeSprite(0, 0, 5, 5, Solid(Green));
  list.Add(newest);
  EXPECT_EQ(DepthsFrontToBack(list), (std::vector<int>{1, 2, 3, 4, 11, 12, 13, 14, 15, 16}));
  // Indexes 0 to 3 are the corners, so 4 is the front sticker.
  EXPECT_EQ(FrontToBack(list)[4], newest);
  EXPECT_TRUE(view.Dirty().empty());  // Add raises nothing

  // Picking up the sticker at 13 brings it in front of the other stickers.
  CSprite* picked = FrontToBack(list)[6];
  ASSERT_EQ(picked->GetDepth(), 13);
  // Unlike SetDepthQuiet this reorders the list and tells the view. The picked sticker goes from
  // 13 to 10 and is then renumbered 11, which pushes the newest one to 12.
  picked->SetDepth(TopStickerDepth);
  std::vector<CSprite*> order = FrontToBack(list);
  EXPECT_EQ(order[4], picked);
  EXPECT_EQ(order[5], newest);
  EXPECT_EQ(DepthsFrontToBack(list), (std::vector<int>{1, 2, 3, 4, 11, 12, 13, 14, 15, 16}));
  RECT bounds;
  picked->GetBounds(&bounds);
  // Only the sprite that was picked up is raised, although others got new depths as well.
  EXPECT_EQ(view.Dirty(), std::vector<RECT>{bounds});
}

TEST(SpriteList, ChangesBecomeDirtyRectangles) {
  DirtyRecorder view;
  CSpriteList list;
  list.SetView(&view);
  CSprite* s = MakeSprite(100, 100, 10, 10, Solid(Red));
  list.Add(s);

  s->SetDepth(s->GetDepth());  // same depth: nothing
  EXPECT_TRUE(view.Dirty().empty());

  s->MoveTo(100, 100);  // same place: still two equal rectangles, merged as one
  EXPECT_EQ(view.Dirty(), (std::vector<RECT>{{100, 100, 110, 110}}));

  // A move raises the old place and then the new one. The old place equals the rectangle already
  // in the list, so it adds no second entry.
  s->MoveTo(300, 300);
  // The rectangle is in page coordinates: it arrives unchanged although the sprite stands at (300,
  // 300).
  s->Invalidate(RECT{0, 0, 5, 5});
  EXPECT_EQ(view.Dirty(), (std::vector<RECT>{{100, 100, 110, 110}, {300, 300, 310, 310}, {0, 0, 5, 5}}));

  // Show, Hide and flips tell nobody.
  DirtyRecorder quiet;
  // A new view starts with an empty list, so only the calls from here on count.
  list.SetView(&quiet);
  s->Hide();
  s->ToggleFlip();
  s->SetDepthQuiet(50);
  EXPECT_TRUE(quiet.Dirty().empty());
}

TEST_F(SpriteListFiles, RemoveAndReorderOfSpritesTheListDoesNotHold) {
  DirtyRecorder view;
  CSpriteList list;
  list.SetView(&view);
  CSprite* a = MakeSprite(0, 0, 4, 4, Solid(Red));
  CSprite* b = MakeSprite(0, 0, 4, 4, Solid(Blue));
  list.Add(a);
  list.Add(b);
  // Remove hands the sprite back without deleting it, so from here the test has to free it.
  std::unique_ptr<CSprite> removed{list.Remove(a)};
  EXPECT_EQ(removed.get(), a);
  EXPECT_EQ(list.Remove(a), nullptr);

  // Asking to reorder a sprite that is not in the list is logged and leaves the list as it was.
  list.Reorder(a);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"CSpriteList::Reorder(): Unable to find sprite"});
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetFirst(), b);

  a->MoveTo(50, 50);  // detached: its changes reach no view
  EXPECT_TRUE(view.Dirty().empty());

  list.DeleteAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(view.Dirty().empty());
}

TEST_F(SpriteListFiles, SpriteRecordIsFiveIntegers) {
  POINT at{100, 200};
  // The first argument is the serial number and the second the sticker number. Only the second
  // goes into the record.
  CSprite s(7, 30, &at);
  s.SetFlip(1);
  s.SetDepthQuiet(11);
  const std::string path = (m_dir / "one.rec").string();
  s.SaveToFile(path);
  // Four bytes each, lowest byte first: sticker number 30, x 100, y 200, depth 11, flip 1.
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{0x1E, 0, 0, 0, 0x64, 0, 0, 0, 0xC8, 0, 0, 0, 0x0B, 0, 0, 0, 1, 0,
                                                    0, 0}));

  CSprite copy;
  copy.LoadFromFile(path);
  EXPECT_EQ(copy.GetStickerNumber(), 30);
  EXPECT_EQ(copy.GetX(), 100);
  EXPECT_EQ(copy.GetY(), 200);
  EXPECT_EQ(copy.GetDepth(), 11);
  EXPECT_EQ(copy.IsFlipped(), 1);

  // A record cut after two integers: those two are read, then the stream's error comes through.
  std::vector<uint8_t> cut = ReadBytes(path);
  // Ten bytes hold two whole integers and half of the third, so y can't be read and keeps its 0.
  cut.resize(10);
  WriteBytes(m_dir / "cut.rec", cut);
  CSprite partial;
  try {
    partial.LoadFromFile((m_dir / "cut.rec").string());
    ADD_FAILURE() << "no error";
  } catch (const char* text) {
    EXPECT_STREQ(text, "unexpected end of file");
  }
  EXPECT_EQ(partial.GetStickerNumber(), 30);
  EXPECT_EQ(partial.GetX(), 100);
  EXPECT_EQ(partial.GetY(), 0);
}

TEST_F(SpriteListFiles, LoadReplacesOnlyThePicture) {
  WriteBytes(m_dir / "data5" / "s0101.dat", G5Bytes(41, 30, Solid(Red)));
  POINT at{5, 6};
  CSprite s(3, 0, &at);
  s.SetFlip(1);
  ASSERT_EQ(s.Load("\\data5\\s0101.dat"), 1);
  RECT bounds;
  s.GetBounds(&bounds);
  // The corner stays at (5, 6) and the size comes from the file: 5 + 41 = 46 and 6 + 30 = 36.
  EXPECT_EQ(bounds, (RECT{5, 6, 46, 36}));
  EXPECT_EQ(s.IsFlipped(), 1);
  EXPECT_EQ(s.GetSerial(), 3);
  EXPECT_EQ(s.GetColourKey(), MagentaKey);

  // A failed load returns 0, logs two lines and keeps the earlier picture with its width of 41.
  EXPECT_EQ(s.Load("\\data5\\gone.dat"), 0);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Failed to open file", "Failed to load Sprite; LPSTR"}));
  EXPECT_EQ(s.GetWidth(), 41);
}

}  // namespace
