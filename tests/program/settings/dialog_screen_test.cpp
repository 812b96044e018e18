// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs on a real X display, driven with xdotool like a person.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_pictures.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/xvfb_display.h"

namespace fs = std::filesystem;
using test_support::XvfbDisplay;

namespace {

class DialogScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("import"))
      GTEST_SKIP() << "xdotool or imagemagick missing";
    m_display = XvfbDisplay::Start();
    if (!m_display) GTEST_SKIP() << "no Xvfb";
  }
  void TearDown() override {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    m_display.reset();
  }

  void Start(const char* probe, const char* mode, const char* background = nullptr) {
    m_pid = fork();
    ASSERT_GE(m_pid, 0);
    if (m_pid == 0) {
      if (chdir(m_dir.c_str()) != 0) _exit(70);
      setenv("GUMLEAF_BACKEND", "sdl", 1);
      execl(probe, probe, mode, background, static_cast<char*>(nullptr));
      _exit(71);
    }
  }
  // The program's data directory in the scratch directory, but for one file.
  void LinkDataFilesExcept(const std::string& left_out) {
    fs::create_directory(m_dir / "data5");
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(PROGRAM_DIR) / "data5"))
      if (file.path().filename() != left_out) fs::create_symlink(file.path(), m_dir / "data5" / file.path().filename());
  }
  // What the middle of the screen shows: three points a text line apart, so
  // that a glyph on one of them can't hide a change.
  std::vector<long> Middle() const { return {Pixel(512, 370), Pixel(512, 384), Pixel(512, 398)}; }
  bool WaitForChange(const std::vector<long>& before) const {
    for (int i = 0; i < 100; ++i) {
      std::vector<long> now = Middle();
      bool changed = false;
      for (size_t p = 0; p < now.size(); ++p) changed = changed || now[p] != before[p];
      if (changed) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The exit code, or -1 when the probe did not end in time.
  int WaitForExit() {
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  // 0xRRGGBB of one screen pixel, or -1.
  long Pixel(int x, int y) const {
    std::string command = "DISPLAY=" + m_display->Name() + " import -window root -crop 1x1+" + std::to_string(x) +
                          "+" + std::to_string(y) + " -depth 8 txt:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char text[512] = {};
    size_t length = fread(text, 1, sizeof text - 1, pipe);
    pclose(pipe);
    std::string output(text, length);
    // After the header line: "0,0: (r,g,b)  #RRGGBB  srgb(...)".
    size_t hash = output.find("  #");
    return hash == std::string::npos ? -1 : std::stol(output.substr(hash + 3, 6), nullptr, 16);
  }
  bool WaitForPixel(int x, int y, long rgb) const {
    for (int i = 0; i < 100; ++i) {
      if (Pixel(x, y) == rgb) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void Screenshot(const std::string& name) const {
    m_display->Screenshot((fs::current_path() / name).string());
  }
  int Xdotool(const std::string& arguments) const { return m_display->Run("xdotool " + arguments); }

  std::unique_ptr<XvfbDisplay> m_display;
  test_support::ScratchDirectory m_scratch{"probe"};
  const fs::path m_dir{m_scratch.Path()};
  pid_t m_pid{-1};
};

TEST_F(DialogScreenTest, HelpDialogShowsCentredAndClosesLikeAChildWouldClose) {
  struct Case {
    const char* how;
    const char* xdotool;
    int result;
  };
  const Case cases[] = {
      {"Enter", "mousemove 500 400 key Return", 1},
      {"Esc", "mousemove 500 400 key Escape", 2},
      {"OK button", "mousemove 510 525 click 1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Start(SETTINGS_PROBE, "help", "NewStkrDialogBkg");
    ASSERT_TRUE(WaitForPixel(352, 224, test_pictures::kBackground)) << "the dialog never showed";
    EXPECT_EQ(Pixel(332, 204), static_cast<long>(test_pictures::kFrame));
    EXPECT_EQ(Pixel(691, 563), static_cast<long>(test_pictures::kFrame));
    EXPECT_EQ(Pixel(450, 505), static_cast<long>(test_pictures::kButtonUp));
    EXPECT_NE(Pixel(331, 204), static_cast<long>(test_pictures::kFrame));
    Screenshot("settings-help-dialog.png");
    ASSERT_EQ(Xdotool(c.xdotool), 0);
    EXPECT_EQ(WaitForExit(), c.result);
  }
}

TEST_F(DialogScreenTest, TheRealHelpPictureOverTheScreen) {
  const std::vector<long> backdrop = Middle();
  Start(ARTWORK_PROBE, "help", "NewStkrDialogBkg");
  ASSERT_TRUE(WaitForChange(backdrop));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The picture covers the bands of the stand-in screen inside its square only.
  EXPECT_NE(Pixel(400, 250), 0x78C85A);
  EXPECT_EQ(Pixel(700, 250), 0x5A78DC);
  EXPECT_EQ(Pixel(331, 250), 0xF0DC50);
  Screenshot("settings-help-artwork.png");
  ASSERT_EQ(Xdotool("mousemove 510 525 click 1"), 0);
  EXPECT_EQ(WaitForExit(), 1);
}

// A program directory with one data file removed, or none at all: the box
// names the first missing file and the window never comes.
TEST_F(DialogScreenTest, MissingDataFileIsNamedAndNoMainWindowComes) {
  const char* cases[] = {"p0003.dat", nullptr};
  for (const char* removed : cases) {
    SCOPED_TRACE(removed ? removed : "no data5");
    fs::remove_all(m_dir / "data5");
    if (removed) LinkDataFilesExcept(removed);
    const std::vector<long> bareScreen = Middle();
    Start(ARTWORK_PROBE, "start");
    ASSERT_TRUE(WaitForChange(bareScreen)) << "no message box";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Screenshot(removed ? "settings-missing-file.png" : "settings-missing-data5.png");
    ASSERT_EQ(Xdotool("mousemove 512 384 key Return"), 0);
    EXPECT_EQ(WaitForExit(), 0);
  }
}

}  // namespace
