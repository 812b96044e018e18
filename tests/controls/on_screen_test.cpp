// The controls on a real X display through the SDL backend: the showcase
// program is driven with xdotool and its screenshots are checked pixel by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/xvfb_display.h"

namespace {

using test_support::XvfbDisplay;

// A file that cannot be opened gives an empty string, which lets WaitFor start polling before the
// program's output file exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in{path};
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Launch runs the showcase in the background with its output and process id in files. Tests then
// send input through Xdo and observe the result in two ways: WaitFor searches the output, Pixel
// reads a new screenshot.
class OnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here or below leaves dir and pidFile empty, and TearDown tests both before it uses
    // them or display.
    if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("convert"))
      GTEST_SKIP() << "xdotool or ImageMagick missing";
    display = XvfbDisplay::Start();
    if (!display) GTEST_SKIP() << "no Xvfb";
    dir = ::testing::TempDir() + "controls_on_screen_" + std::to_string(::getpid());
    std::system(("mkdir -p '" + dir + "'").c_str());
  }
  void TearDown() override {
    if (!pidFile.empty()) display->Run("kill $(cat '" + pidFile + "') 2>/dev/null");
    // Screenshots stay for a look only when something failed.
    if (!dir.empty() && !HasFailure()) std::system(("rm -rf '" + dir + "'").c_str());
    if (!dir.empty() && HasFailure()) std::printf("screenshots: %s\n", dir.c_str());
  }

  // Starts the showcase in `mode` and waits until it says it is ready.
  bool Launch(const std::string& mode) {
    output = dir + "/" + mode + ".out";
    pidFile = dir + "/" + mode + ".pid";
    // The trailing & lets the shell return at once, and $! is the id of the program just started,
    // which TearDown kills.
    display->Run("GUMLEAF_BACKEND=sdl '" SHOWCASE "' " + mode + " > '" + output + "' 2>&1 & echo $! > '" + pidFile + "'");
    // The comma runs Settle only after "ready" was found, then yields true.
    return WaitFor("ready") && (Settle(), true);
  }
  // Searches the whole output from its start, so a text printed before the call counts too. The
  // default allows 5000 / 20 = 250 reads.
  bool WaitFor(const std::string& text, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 20) {
      if (ReadFile(output).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }
  void Xdo(const std::string& args) { EXPECT_EQ(display->Run("xdotool " + args), 0) << args; }

  // The colour of a screen pixel in a fresh screenshot, as "r,g,b".
  std::string Pixel(int x, int y, const std::string& name) {
    std::string png = dir + "/" + name + ".png";
    display->Screenshot(png);
    std::string txt = dir + "/pixel.txt";
    // Channels run from 0 to 1 in ImageMagick, so each is multiplied by 255 and cut to an integer:
    // 1.0 gives 255.
    std::string command = "convert '" + png + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                          std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                          "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info: > '" +
                          txt + "'";
    std::system(command.c_str());
    return ReadFile(txt);
  }

  std::unique_ptr<XvfbDisplay> display;
  std::string dir, output, pidFile;
};

TEST_F(OnScreenTest, OwnerDrawnButtonShowsItsPressedFaceAndClicks) {
  ASSERT_TRUE(Launch("button"));
  EXPECT_EQ(Pixel(110, 110, "button_up"), "40,170,60");
  // The button stays held until the mouseup below, so the screenshot catches the pressed face.
  Xdo("mousemove 200 140 mousedown 1");
  Settle();
  EXPECT_EQ(Pixel(110, 110, "button_down"), "10,80,20");
  Xdo("mouseup 1");
  EXPECT_TRUE(WaitFor("clicked 1"));
  Xdo("mousemove 200 140 mousedown 1 mousemove 600 600 mouseup 1");
  // A click that must not happen gives nothing to wait for, so a fixed pause comes before the
  // output is searched.
  Settle();
  EXPECT_EQ(ReadFile(output).find("clicked 2"), std::string::npos) << "released outside";
}

TEST_F(OnScreenTest, TemplateDialogSitsCentredAndEndsWithItsOk) {
  ASSERT_TRUE(Launch("dialog"));
  // 360 x 360 at (332, 204); the OK button at (446, 500), 128 x 50.
  EXPECT_EQ(Pixel(331, 203, "dialog_outside"), "70,130,180");
  EXPECT_EQ(Pixel(332, 204, "dialog_corner"), "250,160,40");
  // The last pixel inside: 332 + 360 - 1 = 691 and 204 + 360 - 1 = 563.
  EXPECT_EQ(Pixel(691, 563, "dialog_far_corner"), "250,160,40");
  EXPECT_EQ(Pixel(447, 501, "dialog_ok"), "30,90,200");
  Xdo("mousemove 340 210 mousedown 1 mousemove 500 300 mouseup 1");  // no caption: it stays
  Settle();
  // Had the drag moved the dialog by its 160 x 90 pixels, this corner would now show the
  // background.
  EXPECT_EQ(Pixel(332, 204, "dialog_after_drag"), "250,160,40");
  // The middle of the OK button: 446 + 128 / 2 = 510 and 500 + 50 / 2 = 525.
  Xdo("mousemove 510 525 click 1");
  EXPECT_TRUE(WaitFor("result 1"));
}

TEST_F(OnScreenTest, MessageBoxAnswersEscAndEnter) {
  ASSERT_TRUE(Launch("messagebox"));
  display->Screenshot(dir + "/messagebox.png");
  Xdo("key Escape");
  // Esc must give 2, the value of IDCANCEL, and Enter 1, that of IDOK.
  EXPECT_TRUE(WaitFor("answer 2"));
  // The same mode means the same output file, which the shell empties on launch, so the first
  // answer is gone from it.
  ASSERT_TRUE(Launch("messagebox"));
  Xdo("key Return");
  EXPECT_TRUE(WaitFor("answer 1"));
}

}  // namespace
