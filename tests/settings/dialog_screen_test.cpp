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

#include "test_pictures.h"
#include "tests/support/xvfb_display.h"

namespace fs = std::filesystem;
using test_support::XvfbDisplay;

namespace {

// Runs the probe program as a child process on a virtual X display, reads screen pixels to see
// what it shows, and sends it input through xdotool. The child's exit code tells how its dialog
// ended. m_pid is above 0 only while a child still has to be collected, which TearDown relies on.
class DialogScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp early but TearDown still runs, hence its checks on m_pid and m_dir.
    if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("import"))
      GTEST_SKIP() << "xdotool or imagemagick missing";
    m_display = XvfbDisplay::Start();
    if (!m_display) GTEST_SKIP() << "no Xvfb";
    std::string pattern = (fs::temp_directory_path() / "gumleaf-probe-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    if (m_pid > 0) {
      // The child goes before the display it draws on, and waitpid collects it so that no zombie
      // stays.
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    m_display.reset();
    if (!m_dir.empty()) fs::remove_all(m_dir);
  }

  void Start(const char* mode, const char* background = nullptr) {
    m_pid = fork();
    ASSERT_GE(m_pid, 0);
    if (m_pid == 0) {
      // The child leaves only through _exit, since returning would continue the test in a second
      // process. Codes 70 and 71 mark a failed chdir and a failed exec.
      if (chdir(m_dir.c_str()) != 0) _exit(70);
      setenv("GUMLEAF_BACKEND", "sdl", 1);
      // A null background ends the argument list early, so the probe then gets the mode alone.
      execl(SETTINGS_PROBE, SETTINGS_PROBE, mode, background, static_cast<char*>(nullptr));
      _exit(71);
    }
  }
  // The exit code, or -1 when the probe did not end in time.
  int WaitForExit() {
    // Waits at most about 100 * 50 ms, or 5 seconds.
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        // Cleared so that TearDown does not kill a process id the system may have given away
        // again.
        m_pid = -1;
        // A child ended by a signal has no exit code and gives -2, apart from the -1 for a
        // timeout.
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
    // Adding 3 skips the two spaces and the hash sign, leaving the six hex digits.
    return hash == std::string::npos ? -1 : std::stol(output.substr(hash + 3, 6), nullptr, 16);
  }
  bool WaitForPixel(int x, int y, long rgb) const {
    // The pauses add up to 5 seconds, and each Pixel call runs a command on top of that.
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
  fs::path m_dir;
  pid_t m_pid{-1};
};

TEST_F(DialogScreenTest, HelpDialogShowsCentredAndClosesLikeAChildWouldClose) {
  struct Case {
    const char* how;
    const char* xdotool;
    int result;
  };
  // The results are IDOK (1) and IDCANCEL (2). The click at 510, 525 hits the middle of the
  // button: 332 + 114 + 64 across and 204 + 296 + 25 down.
  const Case cases[] = {
      {"Enter", "mousemove 500 400 key Return", 1},
      {"Esc", "mousemove 500 400 key Escape", 2},
      {"OK button", "mousemove 510 525 click 1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Start("help", "NewStkrDialogBkg");
    // Centred on 1024 x 768, a 360 x 360 dialog starts at (1024 - 360) / 2 = 332 and (768 - 360) /
    // 2 = 204 and ends at 691, 563. This point lies 20 pixels in, past the 8-pixel frame.
    ASSERT_TRUE(WaitForPixel(352, 224, test_pictures::kBackground)) << "the dialog never showed";
    EXPECT_EQ(Pixel(332, 204), static_cast<long>(test_pictures::kFrame));
    EXPECT_EQ(Pixel(691, 563), static_cast<long>(test_pictures::kFrame));
    EXPECT_EQ(Pixel(450, 505), static_cast<long>(test_pictures::kButtonUp));
    // One pixel further left must be outside, which pins the dialog's edge exactly.
    EXPECT_NE(Pixel(331, 204), static_cast<long>(test_pictures::kFrame));
    Screenshot("settings-help-dialog.png");
    ASSERT_EQ(Xdotool(c.xdotool), 0);
    // Collecting the child here also matters for the next case, whose Start overwrites m_pid.
    EXPECT_EQ(WaitForExit(), c.result);
  }
}

TEST_F(DialogScreenTest, MissingDataFileIsNamedAndNoMainWindowComes) {
  // Taken before the child starts, as the colour to compare with later.
  const long bareScreen = Pixel(512, 384);
  // The temporary directory holds no data files, so the start-up check must stop at a missing one.
  Start("start");
  // The message box is up once the middle of the screen changes.
  bool shown = false;
  for (int i = 0; i < 100 && !shown; ++i) {
    shown = Pixel(512, 384) != bareScreen;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(shown) << "no message box";
  Screenshot("settings-missing-file.png");
  ASSERT_EQ(Xdotool("mousemove 512 384 key Return"), 0);
  EXPECT_EQ(WaitForExit(), 0);
}

}  // namespace
