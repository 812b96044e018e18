// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/cell_sprite.h"

#include <gtest/gtest.h>

#include "graphics/off_screen_buffer_view.h"
#include "pages/sprite_list.h"
#include "tests/support/album_directory.h"
#include "tests/support/g5_picture.h"

using namespace test;
using CellSpriteChecks = LoggedAlbumDirTest;

namespace {

// Checks a sprite that shows one cell of a sheet: its bounds, drawing, hit tests, setters and
// redraw reports. MakeCorner paints a four-cell sheet through SheetPixel, splits it into columns,
// picks one and places the sprite. The same SheetPixel then gives the expected colours, so a wrong
// cell or offset shows up as a wrong colour. The recorder's empty Render leaves the reported
// rectangles in the dirty list for the last test to read.
struct DirtyRecorder : COffScreenBufferView {
  void Render(const RECT*) override {}
};

// A 1 x 4 sheet of 8 x 8 cells: cell k is filled with colour k, with a magenta
// pixel at (1, 1) of every cell and the cell's number in the red of (4, 3).
COLORREF SheetPixel(int x, int y) {
  // For x = 28, cell is 3 and u is 4, so at y = 3 the pixel is RGB(3, 0, 0).
  const int cell = x / 8, u = x % 8;
  if (u == 1 && y == 1) return Magenta;
  if (u == 4 && y == 3) return RGB(cell, 0, 0);
  return RGB(0, 50 * (cell + 1), 200);
}

std::unique_ptr<CCellSprite> MakeCorner(int column, int x, int y) {
  auto sprite = std::make_unique<CCellSprite>(0, 0);
  sprite->Create(32, 8);
  Paint(*sprite, SheetPixel);
  EXPECT_EQ(sprite->SetColumns(4), 1);
  EXPECT_EQ(sprite->SetRows(1), 1);
  // SetColumn returns 0 for the column already shown, so asking for column 0 here would fail the
  // expectation.
  if (column) {
    EXPECT_EQ(sprite->SetColumn(column), 1);
  }
  sprite->MoveTo(x, y);
  return sprite;
}

TEST(CellSprite, ShowsOneCellAtItsPlace) {
  // An 8 x 8 cell at (836, 580) ends exactly at the page's right and bottom edges, 844 and 588.
  auto corner = MakeCorner(3, 836, 580);
  EXPECT_EQ(corner->GetCellWidth(), 8);
  EXPECT_EQ(corner->GetCellHeight(), 8);
  RECT bounds;
  corner->GetBounds(&bounds);
  EXPECT_EQ(bounds, (RECT{836, 580, 844, 588}));

  CMemoryDIB page(844, 588);
  Paint(page, Solid(White));
  corner->Draw(&page, nullptr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Column 3 starts at sheet x = 3 * 8 = 24. Magenta pixels must let the white page show
      // through.
      const COLORREF sheet = SheetPixel(24 + x, y);
      EXPECT_EQ(PixelOf(page, 836 + x, 580 + y), sheet == Magenta ? White : sheet) << x << "," << y;
    }
  EXPECT_EQ(PixelOf(page, 835, 585), White);
}

TEST(CellSprite, DrawIsClippedAndIgnoresFlipAndVisibility) {
  auto corner = MakeCorner(3, 836, 580);
  corner->ToggleFlip();
  corner->Hide();
  CMemoryDIB page(844, 588);
  Paint(page, Solid(White));
  // The clip's right edge is exclusive: columns 836 to 839 are drawn and 840 stays white, although
  // the cell reaches 843.
  RECT clip{0, 0, 840, 588};
  corner->Draw(&page, &clip);
  EXPECT_EQ(PixelOf(page, 836, 580), SheetPixel(24, 0));
  EXPECT_EQ(PixelOf(page, 839, 584), SheetPixel(27, 4));
  EXPECT_EQ(PixelOf(page, 840, 584), White);
}

TEST(CellSprite, HitTestReadsTheShownCell) {
  auto corner = MakeCorner(2, 836, 580);
  EXPECT_EQ(corner->HitTest(836, 583), 0);  // the cell's left column never hits
  EXPECT_EQ(corner->HitTest(840, 580), 0);  // nor its top row
  EXPECT_EQ(corner->HitTest(840, 583), 1);
  COLORREF colour;
  // GetPixel takes sheet coordinates, not page ones: column 2 starts at x = 16, so x = 20 is its
  // marker pixel with red 2.
  corner->GetPixel(4 + 2 * 8, 3, colour);
  EXPECT_EQ(colour, RGB(2, 0, 0));
  EXPECT_EQ(corner->HitTest(837, 581), 0);  // magenta
  EXPECT_EQ(corner->HitTest(844, 583), 0);
}

TEST_F(CellSpriteChecks, CellSettersRefuseBadValues) {
  auto sprite = MakeCorner(1, 0, 0);
  // Drops whatever the setup logged, so each case below sees only its own line.
  TakeLog();
  struct Case {
    const char* name;
    std::function<int()> call;
    const char* line;  // nullptr: nothing logged
  } cases[] = {
      {"no columns", [&] { return sprite->SetColumns(0); }, nullptr},
      {"33 columns of 32 pixels", [&] { return sprite->SetColumns(33); }, "Can't make them that small"},
      {"no rows", [&] { return sprite->SetRows(0); }, "Invalid number of rows"},
      {"9 rows of 8 pixels", [&] { return sprite->SetRows(9); }, "Can't make them that small"},
      {"row 1 of one", [&] { return sprite->SetRow(1); }, "Invalid row"},
      {"column -1", [&] { return sprite->SetColumn(-1); }, "Invalid column"},
      {"column 4 of four", [&] { return sprite->SetColumn(4); }, "Invalid column"},
      {"column already shown", [&] { return sprite->SetColumn(1); }, nullptr},
  };
  // The cases share one sprite, so a setter that changed anything while refusing would also spoil
  // the checks of later cases. The layout is read back after each call for that reason.
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), 0) << c.name;
    EXPECT_EQ(TakeLog(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(sprite->GetColumns(), 4) << c.name;
    EXPECT_EQ(sprite->GetColumn(), 1) << c.name;
    EXPECT_EQ(sprite->GetRows(), 1) << c.name;
    EXPECT_EQ(sprite->GetCellWidth(), 8) << c.name;
  }
}

TEST(CellSprite, ANewCellIsReportedForRedrawing) {
  DirtyRecorder view;
  CSpriteList list;
  list.SetView(&view);
  // The list works with a raw pointer, so the test gives up its unique_ptr here and doesn't delete
  // the sprite itself.
  CCellSprite* sprite = MakeCorner(0, 100, 50).release();
  sprite->SetDepthQuiet(1);
  list.Add(sprite);
  EXPECT_EQ(sprite->SetColumn(0), 0);
  // Still empty after both Add and the repeated column: neither may report a rectangle, or the
  // exact comparison below would fail.
  EXPECT_TRUE(view.GetDirtyList().empty());
  EXPECT_EQ(sprite->SetColumn(2), 1);
  // The rectangle is the shown cell on the page, 8 x 8 from (100, 50), not the whole 32-pixel
  // sheet.
  EXPECT_EQ(view.GetDirtyList(), (std::list<RECT>{{100, 50, 108, 58}}));
  EXPECT_EQ(sprite->GetDepth(), 1);  // corner pieces are never renumbered
}

}  // namespace
