// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a private X server, printing its page like a
// person: P, then Enter in the print dialog. Once through a private CUPS
// server with a cups-pdf queue, once with no server at all ("Save as PDF").
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/print_environment.h"
#include "tests/support/save_files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using print_test::Raster;

// Where the print dialog sits: centred on the 1024 x 768 main window.
constexpr int kDialogLeft = (1024 - 440) / 2;
constexpr int kDialogTop = (768 - 352) / 2;
constexpr uint32_t kCaptionColour = 0x2C5CA0;
constexpr uint32_t kChosenRowColour = 0x3470C8;
// The page window on the sticker screen, and the framed picture's size.
constexpr int kPageLeft = 90, kPageTop = 90, kPageWidth = 844, kPageHeight = 588;
constexpr int kFramedWidth = kPageWidth + 4, kFramedHeight = kPageHeight + 4;

struct Sticker {
  int number, x, y;
};
constexpr Sticker kStickers[] = {{3, 120, 100}, {40, 400, 220}, {75, 600, 380}};

// The first page's save file with three stickers, bottom-most first.
test_support::Bytes PageWithThreeStickers() {
  std::vector<test_support::SavedSticker> stickers;
  int32_t depth = 10 + static_cast<int32_t>(std::size(kStickers));
  for (const Sticker& s : kStickers) stickers.push_back({s.number, s.x, s.y, depth--, 0});
  return test_support::PageFile(stickers);
}

// A sheet that came out portrait with the landscape page on it turned a
// quarter turn anticlockwise, turned back.
Raster TurnClockwise(const Raster& in) {
  Raster out;
  out.width = in.height;
  out.height = in.width;
  out.pixels.resize(in.pixels.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.pixels[static_cast<size_t>(y) * out.width + x] = in.At(y, in.height - 1 - x);
  return out;
}

uint32_t Average(const Raster& r, int cx, int cy, int radius) {
  uint64_t sum[3]{};
  int n = 0;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      uint32_t p = r.At(x, y);
      sum[0] += p >> 16 & 0xFF;
      sum[1] += p >> 8 & 0xFF;
      sum[2] += p & 0xFF;
      ++n;
    }
  return static_cast<uint32_t>(sum[0] / n) << 16 | static_cast<uint32_t>(sum[1] / n) << 8 |
         static_cast<uint32_t>(sum[2] / n);
}

bool IsWhite(uint32_t p) { return print_test::Near(p, 0xFFFFFF, 12); }

class PrintEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import", "pdftoppm", "pdfinfo"})
      if (!test_support::ProgramInstalled(tool)) GTEST_SKIP() << tool << " is not installed";
    if (!fs::exists(kProgram)) GTEST_SKIP() << "the program is not built";
    fs::create_directories(m_dir / "program/save5");
    fs::create_directories(m_dir / "home");
    fs::create_directories(m_dir / "runtime");
    fs::permissions(m_dir / "runtime", fs::perms::owner_all);
    // The print server's filters run as lp and must pass through to its folder.
    fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_symlink(fs::path{kProgram}.parent_path() / "data5", m_dir / "program/data5");
    fs::create_symlink(fs::path{kProgram}.parent_path() / "Gumleaf5.mid", m_dir / "program/Gumleaf5.mid");
    m_scratch.Write("program/save5/page01.sav", PageWithThreeStickers());
    m_display = test_support::XvfbDisplay::Start();
    if (!m_display) GTEST_SKIP() << "Xvfb did not start";
  }

  void TearDown() override {
    if (m_program > 0) {
      kill(m_program, SIGTERM);
      for (int i = 0; i < 100 && waitpid(m_program, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
      kill(m_program, SIGKILL);
      waitpid(m_program, nullptr, 0);
    }
    m_display.reset();
    if (!m_cupsRoot.empty()) std::system(("'" + std::string{kCupsScript} + "' stop '" + m_cupsRoot.string() + "'").c_str());
    if (HasFailure()) std::fprintf(stderr, "the program wrote:\n%s", test_support::Contents(m_dir / "program.log").c_str());
  }

  // Starts the private CUPS server; false (and the test skipped) where cupsd can't run.
  bool StartCups() {
    m_cupsRoot = m_dir / "cups";
    std::string command = "'" + std::string{kCupsScript} + "' start '" + m_cupsRoot.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    char line[1024]{};
    bool got = pipe && std::fgets(line, sizeof line, pipe);
    int status = pipe ? pclose(pipe) : -1;
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      m_cupsRoot.clear();
      return false;
    }
    m_cupsServer = line;
    while (!m_cupsServer.empty() && m_cupsServer.back() == '\n') m_cupsServer.pop_back();
    return true;
  }

  void StartProgram() {
    std::string cups = m_cupsServer.empty() ? (m_dir / "no-cupsd.sock").string() : m_cupsServer;
    fs::path program = m_dir / "program";
    std::string log = (m_dir / "program.log").string();
    m_program = fork();
    ASSERT_GE(m_program, 0);
    if (m_program == 0) {
      if (chdir(program.c_str()) != 0) _exit(126);
      setenv("DISPLAY", m_display->Name().c_str(), 1);
      setenv("HOME", (m_dir / "home").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", (m_dir / "runtime").c_str(), 1);
      setenv("CUPS_SERVER", cups.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      freopen(log.c_str(), "w", stdout);
      freopen(log.c_str(), "a", stderr);
      execl(kProgram, kProgram, static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  Raster Screen() const {
    return print_test::ParsePpm(print_test::Output("DISPLAY=" + m_display->Name() + " import -window root -depth 8 ppm:- 2>/dev/null"));
  }

  // Polls the screen until the pixel has the colour; false after the time.
  bool WaitForPixel(int x, int y, uint32_t colour, std::chrono::milliseconds limit) const {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(100ms)) {
      Raster screen = Screen();
      if (screen.width > x && screen.height > y && print_test::Near(screen.At(x, y), colour, 6)) return true;
    }
    return false;
  }

  void Keys(const std::string& keys) const {
    m_display->Run("xdotool search --sync --onlyvisible --name . windowfocus --sync key --delay 80 " + keys +
                   " >/dev/null 2>&1");
  }

  // Starts the program, goes to the sticker screen, keeps a picture of the
  // page, presses P and looks at the dialog, then prints with Enter.
  void PrintLikeAPerson() {
    StartProgram();
    bool title = false;
    for (int i = 0; i < 100 && !title; ++i, std::this_thread::sleep_for(100ms)) {
      Raster s = Screen();
      title = s.width == 1024 && s.At(5, 384) != 0;
    }
    ASSERT_TRUE(title) << "the title screen shows";
    std::this_thread::sleep_for(300ms);
    Keys("Return");
    // The page shows once the sticker screen is up: its frame around the page window.
    bool sticker = false;
    for (int i = 0; i < 50 && !sticker; ++i, std::this_thread::sleep_for(100ms)) {
      Raster s = Screen();
      sticker = s.width == 1024 && !print_test::Near(s.At(kPageLeft + 10, kPageTop + kPageHeight - 10), s.At(5, 384), 30);
    }
    std::this_thread::sleep_for(500ms);
    m_page = Screen();
    ASSERT_EQ(m_page.width, 1024);
    Keys("p");
    ASSERT_TRUE(WaitForPixel(kDialogLeft + 5, kDialogTop + 5, kCaptionColour, 5s)) << "the print dialog shows";
    Raster dialog = Screen();
    m_display->Screenshot(Output("print_dialog.png"));
    EXPECT_TRUE(print_test::Near(dialog.At(kDialogLeft + 100, kDialogTop + 64 + 2 + 15), kChosenRowColour, 6))
        << "the default destination is chosen";
    EXPECT_TRUE(print_test::Near(dialog.At(kDialogLeft + 440 - 30, kDialogTop + 270), kChosenRowColour, 6))
        << "landscape is preset";
    Keys("Return");
  }

  static fs::path WaitForPdf(const fs::path& folder) {
    for (int i = 0; i < 200; ++i, std::this_thread::sleep_for(100ms)) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".pdf" && entry.file_size() > 0) {
          std::this_thread::sleep_for(300ms);  // let the writer finish
          return entry.path();
        }
    }
    return {};
  }

  // One landscape page; the framed page centred at three quarters of the
  // width, its corners curved, and the stickers where the screen shows them.
  void CheckPrintedPage(const fs::path& pdf) {
    EXPECT_NE(print_test::Output("pdfinfo '" + pdf.string() + "'").find("Pages:           1"), std::string::npos);
    constexpr int dpi = 100;
    Raster sheet = print_test::ParsePpm(print_test::Output("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 '" + pdf.string() +
                                               "' 2>/dev/null"));
    ASSERT_GT(sheet.width, 0);
    if (sheet.height > sheet.width) sheet = TurnClockwise(sheet);
    ASSERT_GT(sheet.width, sheet.height) << "a landscape page";

    int left = sheet.width, right = -1, top = sheet.height, bottom = -1;
    for (int y = 0; y < sheet.height; ++y)
      for (int x = 0; x < sheet.width; ++x)
        if (!IsWhite(sheet.At(x, y))) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, left);
    int width = right - left + 1, height = bottom - top + 1;
    EXPECT_NEAR(width, sheet.width * 3 / 4, sheet.width / 100 + 2) << "three quarters of the width";
    EXPECT_NEAR(left + width / 2, sheet.width / 2, 3) << "centred across";
    EXPECT_NEAR(top + height / 2, sheet.height / 2, sheet.height / 50 + 3) << "centred down";
    EXPECT_NEAR(static_cast<double>(width) / height, static_cast<double>(kFramedWidth) / kFramedHeight, 0.01);

    // Frame: black along the edges, the outermost corner cut off in white.
    double scale = static_cast<double>(width) / kFramedWidth;
    // The edge pixel itself may be half covered; the one inside it is not.
    auto dark = [](uint32_t p) { return (p >> 16 & 0xFF) < 64 && (p >> 8 & 0xFF) < 64 && (p & 0xFF) < 64; };
    EXPECT_TRUE(dark(sheet.At(left + width / 2, top + 1))) << "the frame's top edge";
    EXPECT_TRUE(dark(sheet.At(left + 1, top + height / 2))) << "the frame's left edge";
    for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
      EXPECT_TRUE(IsWhite(sheet.At(x, y))) << "curved corner at " << x << ", " << y;

    // The page as the screen showed it, at the stickers and between them.
    int radius = 3;
    std::vector<std::pair<int, int>> spots;
    for (const Sticker& s : kStickers) spots.push_back({s.x + 40, s.y + 40});
    spots.push_back({kPageWidth / 2, 40});
    spots.push_back({60, kPageHeight - 60});
    for (auto [px, py] : spots) {
      uint32_t onScreen = Average(m_page, kPageLeft + px, kPageTop + py, static_cast<int>(radius * 1.0 / scale) + 1);
      uint32_t onPaper = Average(sheet, left + static_cast<int>((2 + px + 0.5) * scale),
                                 top + static_cast<int>((2 + py + 0.5) * scale), radius);
      EXPECT_TRUE(print_test::Near(onScreen, onPaper, 40))
          << "page point " << px << ", " << py << ": screen " << std::hex << onScreen << ", paper " << onPaper;
    }
    fs::copy_file(pdf, Output("printed_page.pdf"), fs::copy_options::overwrite_existing);
  }

  static constexpr const char* kProgram = GUMLEAF_PROGRAM;
  static constexpr const char* kCupsScript = GUMLEAF_CUPS_SCRIPT;

  // What a person would look at, kept in the build tree under the test's name.
  static std::string Output(const std::string& name) {
    return std::string{GUMLEAF_OUTPUT_DIR} + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           "_" + name;
  }

  test_support::ScratchDirectory m_scratch{"print-e2e"};
  const fs::path m_dir{m_scratch.Path()};
  fs::path m_cupsRoot;
  std::string m_cupsServer;
  std::unique_ptr<test_support::XvfbDisplay> m_display;
  pid_t m_program{-1};
  Raster m_page;
};

TEST_F(PrintEndToEnd, ThroughCupsToACupsPdfQueue) {
  if (!StartCups()) GTEST_SKIP() << "no private cupsd here (needs cups, printer-driver-cups-pdf and root)";
  PrintLikeAPerson();
  fs::path pdf = WaitForPdf(m_cupsRoot / "pdf");
  ASSERT_FALSE(pdf.empty()) << "no PDF arrived from the queue";
  EXPECT_NE(pdf.filename().string().find("Gumleaf"), std::string::npos) << "the job title names it: " << pdf;
  CheckPrintedPage(pdf);
}

TEST_F(PrintEndToEnd, WithoutAPrintServerSaveAsPdfWritesTheFile) {
  PrintLikeAPerson();
  fs::path pdf = WaitForPdf(m_dir / "home/Documents");
  ASSERT_FALSE(pdf.empty()) << "no PDF in ~/Documents";
  EXPECT_EQ(pdf.filename().string().rfind("Gumleaf Printing ", 0), 0u) << pdf;
  CheckPrintedPage(pdf);
}

}  // namespace
