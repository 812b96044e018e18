// SPDX-License-Identifier: GPL-3.0-or-later
// The printer DC without a print server: the default destination is "Save as
// PDF", A4 at 300 dpi, and a document lands in the documents folder.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <ctime>
#include <fstream>

#include "platform/print/destinations.h"
#include "platform/print/pdf_file.h"
#include "platform/print/printer_device.h"
#include "platform/print/testing.h"
#include "platform/win32.h"
#include "tests/support/print_environment.h"

namespace {

using print_test::Field;
using print_test::FilesIn;
using print_test::home;

// Colours here are 0xRRGGBB, the reverse of the blue, green, red byte order in the picture's bits
// below.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// PD_RETURNDEFAULT asks for the default printer without showing a dialog, so these tests need no
// window or input.
PRINTDLGA DefaultRequest(DWORD flags = PD_RETURNDEFAULT | PD_RETURNDC) {
  PRINTDLGA pd{};
  pd.lStructSize = PRINTDLGA_WIN32_SIZE;
  pd.Flags = flags;
  pd.nCopies = 1;
  return pd;
}

// A 2 x 2 bottom-up 24-bit DIB: red on top, blue below.
struct TwoRowPicture {
  BITMAPINFO info{};
  // Each row of a DIB is padded to a multiple of 4 bytes: 2 pixels of 3 bytes make 6, padded to 8,
  // and two rows make 16.
  BYTE bits[16]{};
  TwoRowPicture() {
    // A positive height means that the first row in memory is the bottom one.
    info.bmiHeader = {40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const BYTE blue[3] = {255, 0, 0}, red[3] = {0, 0, 255};
    for (int x = 0; x < 2; ++x) {
      std::copy(blue, blue + 3, bits + 3 * x);      // bottom row first
      // Byte 8 starts the second row in memory, which is the top row of the picture.
      std::copy(red, red + 3, bits + 8 + 3 * x);
    }
  }
};

// Prints one page with the picture stretched over the middle of the page.
int PrintPicturePage(HDC dc, const char* name) {
  // Failures to start give -100 and failures to draw give -200, so a test that expects SP_ERROR
  // knows that the job got as far as EndPage or EndDoc.
  DOCINFOA doc{DOCINFOA_WIN32_SIZE, name, nullptr, nullptr, 0};
  if (StartDocA(dc, &doc) <= 0 || StartPage(dc) <= 0) return -100;
  int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  TwoRowPicture picture;
  SetStretchBltMode(dc, COLORONCOLOR);
  // The return value is the number of source rows used, 2 for this picture. The target runs from a
  // quarter to three quarters of the page both ways.
  if (StretchDIBits(dc, w / 4, h / 4, w / 2, h / 2, 0, 0, 2, 2, picture.bits, &picture.info, DIB_RGB_COLORS,
                    SRCCOPY) != 2)
    return -200;
  // EndDoc is called even when EndPage fails, so that the job is closed; the page's error is then
  // the one returned.
  int page = EndPage(dc);
  int doc_ = EndDoc(dc);
  return page > 0 ? doc_ : page;
}

// Builds the DC directly from a destination, without going through PrintDlgA.
HDC LandscapePdfDC() {
  platform::print::Destination pdf{platform::print::kSaveAsPdfName, platform::print::kSaveAsPdfName, true, true};
  return platform::print::CreatePrinterDC(pdf, platform::print::PaperOf(pdf), DMORIENT_LANDSCAPE);
}

class PrinterDC : public ::testing::Test {
 protected:
  void SetUp() override {
    if (print_test::CupsServerExpected()) GTEST_SKIP() << "these cases need CUPS absent";
    // Documents saved by an earlier case would upset the file counts, and a leftover user-dirs
    // file would send new ones to another folder.
    std::filesystem::remove_all(home / "Documents");
    std::filesystem::remove_all(home / ".config");
  }
  std::filesystem::path Documents() const { return home / "Documents"; }
};

TEST_F(PrinterDC, ReturnDefaultGivesSaveAsPdfWithMovableBlocksAndAnA4Dc) {
  PRINTDLGA pd = DefaultRequest();
  ASSERT_TRUE(PrintDlgA(&pd));
  ASSERT_NE(Field(pd.hDevMode), nullptr);
  ASSERT_NE(Field(pd.hDevNames), nullptr);
  ASSERT_NE(Field(pd.hDC), nullptr);

  auto* mode = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
  ASSERT_NE(mode, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(mode->dmDeviceName), "Save as PDF");
  EXPECT_EQ(mode->dmSize, sizeof(DEVMODEA));
  EXPECT_TRUE(mode->dmFields & DM_ORIENTATION);
  EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(mode->dmPrintQuality, 300);
  // GlobalUnlock returns FALSE both on failure and when the lock count reaches zero; a last error
  // of 0 tells that it was the latter.
  EXPECT_TRUE(GlobalUnlock(pd.hDevMode) == FALSE && GetLastError() == 0) << "a movable block unlocks to count 0";

  auto* names = static_cast<const char*>(GlobalLock(pd.hDevNames));
  ASSERT_NE(names, nullptr);
  const auto* header = reinterpret_cast<const DEVNAMES*>(names);
  EXPECT_STREQ(names + header->wDeviceOffset, "Save as PDF");
  EXPECT_EQ(header->wDefault, DN_DEFAULTPRN);
  GlobalUnlock(pd.hDevNames);

  EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
  // A4 is 210 by 297 mm: 210 / 25.4 * 300 gives 2480 pixels and 297 / 25.4 * 300 gives 3508.
  EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 2480);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), 3508);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 300);

  // The program's way to landscape: the orientation bit in the locked block.
  mode = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
  mode->dmFields |= DM_ORIENTATION;
  mode->dmOrientation = DMORIENT_LANDSCAPE;
  // On success ResetDCA returns the handle it was given. The block stays locked until after the
  // call because mode points into it.
  EXPECT_EQ(ResetDCA(pd.hDC, mode), Field(pd.hDC));
  GlobalUnlock(pd.hDevMode);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 3508);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), 2480);

  EXPECT_TRUE(DeleteDC(pd.hDC));
  EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 0) << "a deleted DC answers nothing";
  EXPECT_EQ(GlobalFree(pd.hDevMode), nullptr);
  EXPECT_EQ(GlobalFree(pd.hDevNames), nullptr);
}

TEST_F(PrinterDC, ReturnDefaultRefusesBadRequests) {
  struct Case {
    const char* what;
    PRINTDLGA pd;
    DWORD error;
  } cases[] = {
      {"a device mode passed in", DefaultRequest(), PDERR_RETDEFFAILURE},
      {"a wrong structure size", DefaultRequest(), CDERR_STRUCTSIZE},
  };
  HGLOBAL stray = GlobalAlloc(GMEM_MOVEABLE, 16);
  // PD_RETURNDEFAULT requires both handles to be null on entry, so a block passed in is refused
  // whatever it contains.
  cases[0].pd.hDevMode = stray;
  cases[1].pd.lStructSize = 60;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(PrintDlgA(&c.pd));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    EXPECT_EQ(Field(c.pd.hDC), nullptr);
  }
  // A refused request leaves the caller's handle in place, and the caller still has to free it.
  EXPECT_EQ(Field(cases[0].pd.hDevMode), stray);
  GlobalFree(stray);
  EXPECT_FALSE(PrintDlgA(nullptr));
}

TEST_F(PrinterDC, JobCallsOutOfOrderFailAndDrawingNeedsAPage) {
  HDC dc = LandscapePdfDC();
  ASSERT_NE(dc, nullptr);
  TwoRowPicture picture;
  EXPECT_EQ(StartPage(dc), SP_ERROR) << "no document yet";
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  DOCINFOA doc{DOCINFOA_WIN32_SIZE, "Out of order", nullptr, nullptr, 0};
  DOCINFOA badSize{12, "Bad", nullptr, nullptr, 0};
  // A refused start opens no document, which is why the valid one right after it succeeds.
  EXPECT_EQ(StartDocA(dc, &badSize), SP_ERROR);
  EXPECT_GT(StartDocA(dc, &doc), 0);
  EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR) << "one document at a time";
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 10, 10, 0, 0, 2, 2, picture.bits, &picture.info, DIB_RGB_COLORS, SRCCOPY), 0)
      << "outside a page there is nothing to draw on";
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  EXPECT_GT(StartPage(dc), 0);
  DEVMODEA portrait{};
  portrait.dmFields = DM_ORIENTATION;
  portrait.dmOrientation = DMORIENT_PORTRAIT;
  // The orientation may change between pages, but a page already begun keeps its size.
  EXPECT_EQ(ResetDCA(dc, &portrait), nullptr) << "not inside a page";
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  EXPECT_TRUE(DeleteDC(dc)) << "deleting a DC mid-document discards the document";
  EXPECT_TRUE(FilesIn(Documents()).empty());

  HDC screen = CreateCompatibleDC(nullptr);
  EXPECT_EQ(StartDocA(screen, &doc), SP_ERROR) << "a memory DC is no printer";
  EXPECT_EQ(ResetDCA(screen, &portrait), nullptr);
  DeleteDC(screen);
}

TEST_F(PrinterDC, SaveAsPdfWritesALandscapePageWithTheStretchedPicture) {
  HDC dc = LandscapePdfDC();
  ASSERT_NE(dc, nullptr);
  // The file name carries the time to the second. Noting the time first lets the check below
  // accept this second or the next, in case the clock ticks during printing.
  std::time_t before = std::time(nullptr);
  ASSERT_GT(PrintPicturePage(dc, "Gumleaf: Printing"), 0);
  std::filesystem::path saved = platform::print::testing::SavedPdfPath(dc);
  DeleteDC(dc);

  std::vector<std::string> files = FilesIn(Documents());
  ASSERT_EQ(files.size(), 1u) << "no temporary file stays behind";
  EXPECT_EQ(saved, Documents() / files[0]);
  EXPECT_TRUE(files[0] == platform::print::PdfFileName("Gumleaf: Printing", before) ||
              files[0] == platform::print::PdfFileName("Gumleaf: Printing", before + 1))
      << files[0];
  std::ifstream in{saved, std::ios::binary};
  // The fifth byte stays zero and ends the string after the four that are read.
  char magic[5]{};
  in.read(magic, 4);
  EXPECT_STREQ(magic, "%PDF");

  // The skip comes after the checks on the file, so those still count where the page can't be
  // rasterised.
  if (!print_test::HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  print_test::Raster page = print_test::Rasterise(saved, 30);
  // 297 mm at 30 dpi is 350.8 pixels and 210 mm is 248.03; a part of a pixel counts as a whole
  // one, giving 351 by 249.
  ASSERT_EQ(page.width, 351);  // A4 landscape at 30 dpi
  ASSERT_EQ(page.height, 249);
  EXPECT_TRUE(print_test::Near(page.At(10, 10), kWhite));
  // The picture covers about x 88 to 263 and y 62 to 186, with its colours meeting near y 124. So
  // y 90 is in the red half, y 160 in the blue half, and x 80 lies just outside.
  EXPECT_TRUE(print_test::Near(page.At(175, 90), kRed)) << std::hex << page.At(175, 90);
  EXPECT_TRUE(print_test::Near(page.At(175, 160), kBlue)) << std::hex << page.At(175, 160);
  EXPECT_TRUE(print_test::Near(page.At(80, 124), kWhite)) << "left of the picture";
}

TEST_F(PrinterDC, SaveAsPdfNeverReplacesAFileAndFollowsTheUserDirs) {
  std::filesystem::create_directories(home / ".config");
  std::ofstream{home / ".config/user-dirs.dirs"} << "# written by xdg-user-dirs-update\n"
                                                   << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                   << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(platform::print::DocumentsFolder(), (home / "Papers").string());

  std::string error;
  std::vector<unsigned char> first{'o', 'n', 'e'}, second{'t', 'w', 'o'};
  std::string a = platform::print::SavePdf(home / "Papers", "Page.pdf", first, error);
  // The same name again gets a number instead of overwriting, and the first file must keep its
  // content.
  std::string b = platform::print::SavePdf(home / "Papers", "Page.pdf", second, error);
  EXPECT_EQ(a, (home / "Papers/Page.pdf").string());
  EXPECT_EQ(b, (home / "Papers/Page (2).pdf").string());
  std::ifstream in{a};
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "one");
  EXPECT_EQ(FilesIn(home / "Papers"), (std::vector<std::string>{"Page (2).pdf", "Page.pdf"}));

  // With the settings file gone the answer returns to Documents, so the folder must not be
  // remembered from the earlier call.
  std::filesystem::remove(home / ".config/user-dirs.dirs");
  EXPECT_EQ(platform::print::DocumentsFolder(), (home / "Documents").string());
}

TEST_F(PrinterDC, AFullDiskIsAnErrorAndLeavesNothingBehind) {
  HDC dc = LandscapePdfDC();
  ASSERT_NE(dc, nullptr);
  std::filesystem::create_directories(Documents());
  // A file size limit makes every larger write fail, as a full disk does.
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
  // into an ordinary write error.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; keeping the hard one allows the old value to be restored.
  rlimit small{4096, previous.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int result = PrintPicturePage(dc, "Full disk");
  // Restored before the checks, so that the limit can't affect the test's own output.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, SP_ERROR);
  EXPECT_TRUE(FilesIn(Documents()).empty());
  DeleteDC(dc);
}

TEST_F(PrinterDC, AnUnreachablePrintServerIsAnErrorOfEndDoc) {
  platform::print::Destination queue{"Nowhere", "Nowhere", false, true};
  HDC dc = platform::print::CreatePrinterDC(queue, platform::print::Paper{}, DMORIENT_LANDSCAPE);
  ASSERT_NE(dc, nullptr);
  // Creating the DC, starting the job and drawing all succeed without a server; the error shows
  // only when the job is finished.
  EXPECT_EQ(PrintPicturePage(dc, "No server"), SP_ERROR);
  DeleteDC(dc);
}

TEST(PdfFileName, KeepsTheDocumentNameReadableAndSafe) {
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 20;
  when.tm_hour = 21;
  when.tm_min = 5;
  when.tm_sec = 33;
  // A negative value lets mktime work out whether daylight saving applies, so the hour in the
  // expected names holds in any time zone.
  when.tm_isdst = -1;
  std::time_t t = std::mktime(&when);
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"Gumleaf: Printing", "Gumleaf Printing 2026-12-20 21-05-33.pdf"},
      {"../../etc/passwd", "etc passwd 2026-12-20 21-05-33.pdf"},
      {"..hidden", "hidden 2026-12-20 21-05-33.pdf"},
      {"a\nb\\c", "a b c 2026-12-20 21-05-33.pdf"},
      {"", "Printed document 2026-12-20 21-05-33.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::print::PdfFileName(c.name, t), c.file) << c.name;
}

}  // namespace
