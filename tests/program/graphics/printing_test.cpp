// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the page: its place on the sheet, the framed picture with its
// curved corners, the log of a cancelled dialog and a whole print.
#include <gtest/gtest.h>

#include <functional>

#include "app/album.h"
#include "graphics/off_screen_buffer_view.h"
#include "graphics/printer.h"
#include "platform/backend/headless/headless.h"
#include "platform/print/testing.h"
#include "tests/support/album_directory.h"
#include "tests/support/g5_picture.h"
#include "tests/support/print_environment.h"

namespace {

using test::Green;
using test::PixelOf;

// Checks printing in three steps: where the page is placed on a sheet, how a view draws its framed
// picture on a printer DC, and a whole print through the dialog. The first two use a PDF printer
// DC directly, and the drawn pixels are read back from it. The whole print runs on the headless
// display, where the owner window answers the dialog with a key that the test stores beforehand.
// CPrinter does its work in its constructor, so the picture in animView and the key must both be
// ready by then; the log and the saved file are examined afterwards.
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

using platform::print::testing::CreatePdfPrinterDC;

COLORREF PrinterPixel(HDC dc, int x, int y) {
  // The page pixel holds red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has
  // red lowest, so the channels are taken apart and packed again: 0xFF0000 becomes RGB(255, 0, 0).
  uint32_t p = platform::print::testing::PagePixel(dc, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

struct GreenView : COffScreenBufferView {
  void Render(const RECT*) override { test::Paint(*GetBuffer(), test::Solid(Green)); }
};

// The placed rectangle holds left, top, width and height, not four edges. For 3300 x 2550 the
// width is 3300 * 3 / 4 = 2475, the height 2475 * 592 / 848 = 1727, the left (3300 - 2475) / 2 =
// 412 and the top (2550 - 1727) / 2 = 411, all rounded down.
TEST(PlacePage, ThreeQuartersOfThePrintableWidthCentredWithTheFramesProportions) {
  struct Case {
    int pageWidth, pageHeight;
    RECT placed;
  } cases[] = {
      {3300, 2550, {412, 411, 2475, 1727}},
      {4960, 3508, {620, 456, 3720, 2596}},
  };
  for (const Case& c : cases) {
    HDC dc = CreatePdfPrinterDC(c.pageWidth, c.pageHeight);
    ASSERT_EQ(GetDeviceCaps(dc, HORZRES), c.pageWidth);
    ASSERT_EQ(GetDeviceCaps(dc, VERTRES), c.pageHeight);
    // Goes in as the size of the framed page, which sets the proportions, and is overwritten with
    // the placement.
    RECT r{0, 0, 848, 592};
    CPrinter::PlacePageOn(dc, &r);
    EXPECT_EQ(r, c.placed) << c.pageWidth << " x " << c.pageHeight;
    DeleteDC(dc);
  }
}

TEST(DrawToPrinter, FramesThePageWithCurvedCornersAndPaintsTheBackBuffersCorners) {
  ASSERT_TRUE(platform::headless::Use());
  constexpr int W = 30, H = 20;
  CMemoryDIB model(W, H);
  GreenView view;
  ASSERT_EQ(view.CreateBuffer(nullptr, model), 1);
  // The sheet is exactly as large as the picture with its two-pixel frame on each side, so nothing
  // is scaled and single pixels can be compared.
  HDC dc = CreatePdfPrinterDC(W + 4, H + 4);
  DOCINFOA doc{DOCINFOA_WIN32_SIZE, "Frame", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0);
  ASSERT_GT(StartPage(dc), 0);
  RECT placement{0, 0, W + 4, H + 4};
  view.Print(dc, &placement);

  // The framed image, one printer pixel per image pixel, at every corner:
  // columns counted from the corner's own side, rows from its own edge.
  struct Row {
    int row;
    // Paper pixels left uncovered before the first black one of the frame. The curve ends at row
    // 6, where the frame starts at the very edge.
    int whiteColumns;
  } rows[] = {{0, 6}, {1, 4}, {5, 1}, {6, 0}};
  const int fw = W + 4, fh = H + 4;
  for (const Row& r : rows) {
    for (bool bottom : {false, true}) {
      for (bool right : {false, true}) {
        // Mirrors the row for the bottom corners, and the lambda mirrors the column for the right
        // ones. With fh = 24, row 1 from the bottom is y = 22; with fw = 34, column 3 from the
        // right is x = 30.
        int y = bottom ? fh - 1 - r.row : r.row;
        auto at = [&](int column) { return PrinterPixel(dc, right ? fw - 1 - column : column, y); };
        SCOPED_TRACE(testing::Message() << "row " << r.row << (bottom ? " bottom" : " top") << (right ? " right" : " left"));
        for (int c = 0; c < r.whiteColumns; ++c) EXPECT_EQ(at(c), White) << "column " << c;
        EXPECT_EQ(at(r.whiteColumns), Black);
      }
    }
  }
  // The page starts at (2, 2) inside the frame and its top row has seven black pixels, 0 to 6, so
  // 2 + 6 is the last black one and 2 + 7 the first green one.
  EXPECT_EQ(PrinterPixel(dc, 2 + 6, 2), Black) << "the page's own black corner inside the frame";
  EXPECT_EQ(PrinterPixel(dc, 2 + 7, 2), Green);
  EXPECT_EQ(PrinterPixel(dc, fw / 2, fh / 2), Green);

  // The back buffer keeps its black corners: rows 0 and 1 of the page mask.
  CMemoryDIB* buffer = view.GetBuffer();
  for (int x = 0; x < 7; ++x)
    for (auto [px, py] : {std::pair{x, 0}, {W - 1 - x, 0}, {x, H - 1}, {W - 1 - x, H - 1}})
      EXPECT_EQ(PixelOf(*buffer, px, py), Black) << px << ", " << py;
  for (int x = 0; x < 4; ++x)
    for (auto [px, py] : {std::pair{x, 1}, {W - 1 - x, 1}, {x, H - 2}, {W - 1 - x, H - 2}})
      EXPECT_EQ(PixelOf(*buffer, px, py), Black) << px << ", " << py;
  EXPECT_EQ(PixelOf(*buffer, 7, 0), Green);
  EXPECT_EQ(PixelOf(*buffer, 4, 1), Green);
  DeleteDC(dc);
}

// The whole print on the headless display, the dialog answered by a key.
class CPrinterTest : public LoggedAlbumDirTest {
 protected:
  void SetUp() override {
    // Skipping leaves owner null, and TearDown still runs, which is why it tests owner first.
    if (print_test::CupsServerExpected()) GTEST_SKIP() << "needs CUPS absent";
    LoggedAlbumDirTest::SetUp();
    ASSERT_TRUE(platform::headless::Use());
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXA cls{};
      cls.cbSize = sizeof cls;
      cls.lpfnWndProc = OwnerProc;
      cls.lpszClassName = "PrintOwner";
      ASSERT_NE(RegisterClassExA(&cls), 0);
      registered = true;
    }
    owner = CreateWindowExA(0, "PrintOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_NE(owner, nullptr);
    // Removes output of earlier tests, so that the files counted later come from this print.
    std::filesystem::remove_all(print_test::home / "Documents");
  }
  void TearDown() override {
    if (owner) DestroyWindow(owner);
    LoggedAlbumDirTest::TearDown();
  }
  static LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && answer) {
      // WM_ENTERIDLE reaches the owner whenever the modal dialog runs out of messages. Clearing
      // answer before the key is pressed keeps a later idle message from pressing it a second
      // time.
      UINT key = std::exchange(answer, 0);
      platform::headless::PressKey(key, true);
      platform::headless::PressKey(key, false);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // Static because the window procedure has no fixture object to read it from. Zero means that no
  // key is waiting.
  static inline UINT answer = 0;
  HWND owner{nullptr};
};

TEST_F(CPrinterTest, CancellingTheDialogLogsAndStartsNoJob) {
  answer = VK_ESCAPE;
  { CPrinter printer(owner, "Gumleaf: Printing"); }
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"CPrinter::CPrinter: Printer Dialog",
                                                 "CPrinter::CPrinter: Unable to get a printer DC"}));
  EXPECT_TRUE(print_test::FilesIn(print_test::home / "Documents").empty());
}

TEST_F(CPrinterTest, PrintingThePageSavesOneLandscapePdfPage) {
  CMemoryDIB model(844, 588);
  ASSERT_EQ(animView.CreateBuffer(owner, model), 1);
  test::Paint(*animView.GetBuffer(), test::Solid(Green));
  answer = VK_RETURN;
  { CPrinter printer(owner, "Gumleaf: Printing"); }
  // In rcDraw, right and bottom are again a width and a height: 2631 * 592 / 848 = 1836, rounded
  // down.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"CPrinter::CPrinter: Printer Dialog", "rcDIB.left 0 top 0 right 844 bottom 588",
                                                 "rcDraw->left 438 top 322 right 2631 bottom 1836",
                                                 "COffScreenBufferView::DrawToPrinter: Using StretchDIBits to draw"}));
  std::vector<std::string> files = print_test::FilesIn(print_test::home / "Documents");
  ASSERT_EQ(files.size(), 1u);
  if (!print_test::HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  print_test::Raster page = print_test::Rasterise(print_test::home / "Documents" / files[0], 30);
  EXPECT_GT(page.width, page.height);
  EXPECT_TRUE(print_test::Near(page.At(page.width / 2, page.height / 2), 0x00FF00)) << "the page in the middle";
  // The page takes three quarters of the width, leaving an eighth on either side, so a point one
  // tenth across lies on bare paper.
  EXPECT_TRUE(print_test::Near(page.At(page.width / 10, page.height / 2), 0xFFFFFF)) << "white beside it";
}

}  // namespace
