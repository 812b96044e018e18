// SPDX-License-Identifier: GPL-3.0-or-later
// The controls on a real X display through the SDL backend: the showcase
// program is driven with xdotool and its screenshots are checked pixel by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/scratch_directory.h"
#include "tests/support/xvfb_display.h"

namespace {

using test_support::XvfbDisplay;

// Runs the showcase as a separate process on a virtual display and judges it by its pixels, its
// window geometry and the words it prints. Launch sends the output to a file, and WaitFor polls
// that file through this function, which gives an empty string while the file does not exist yet.
// Launch must come first in a test, as it sets the paths that WaitFor and TearDown use. Input goes
// through Xdo, and Settle covers the moments when the program prints nothing to wait for.
std::string ReadFile(const std::string& path) {
  std::ifstream in{path};
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class OnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // xdotool sends the input and convert reads the pixels; without either the tests are skipped,
    // not failed.
    if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("convert"))
      GTEST_SKIP() << "xdotool or ImageMagick missing";
    display = XvfbDisplay::Start(displayWidth, displayHeight);
    if (!display) GTEST_SKIP() << "no Xvfb";
    m_scratch = std::make_unique<test_support::ScratchDirectory>("on-screen");
    dir = m_scratch->Path().string();
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when `display` may be null. pidFile is set only by
    // Launch, so a filled one means there is a display. The program may have ended by itself,
    // hence the discarded error output.
    if (!pidFile.empty()) display->Run("kill $(cat '" + pidFile + "') 2>/dev/null");
    if (!dir.empty() && HasFailure()) std::printf("screenshots: %s\n", dir.c_str());
  }

  // Starts the showcase in `mode` and waits until it says it is ready.
  bool Launch(const std::string& mode) {
    output = dir + "/" + mode + ".out";
    pidFile = dir + "/" + mode + ".pid";
    // The program runs in the background, so the call need not wait for its end, and $! is its
    // process id, kept for TearDown. Errors go to the same file as the normal output.
    display->Run("GUMLEAF_BACKEND=sdl '" SHOWCASE "' " + mode + " > '" + output + "' 2>&1 & echo $! > '" + pidFile + "'");
    // The comma expression makes the pause happen only after "ready" was seen and still yields
    // true.
    return WaitFor("ready") && (Settle(), true);
  }
  // Looks for the text anywhere in the output so far, so a word printed before the call counts
  // too. The default is 250 tries 20 ms apart; the time spent reading comes on top of the 5000 ms.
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
    // The fx expression gives each channel as a fraction from 0 to 1; times 255 and cut to an
    // integer, the three make a string such as "40,170,60".
    std::string command = "convert '" + png + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                          std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                          "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info: > '" +
                          txt + "'";
    std::system(command.c_str());
    return ReadFile(txt);
  }

  struct Geometry {
    // The -1 values remain if no window has the title, since no lines are then parsed.
    int x{-1}, y{-1}, width{-1}, height{-1};
  };
  // Where the desktop window titled `title` is, as xdotool reports it.
  Geometry WindowGeometry(const std::string& title) {
    std::string file = dir + "/geometry.txt";
    // The anchors make the whole title match, not just a part of it. With --shell the answer comes
    // as lines like WIDTH=1024.
    display->Run("xdotool search --name '^" + title + "$' getwindowgeometry --shell > '" + file + "' 2>/dev/null");
    Geometry g;
    std::istringstream lines{ReadFile(file)};
    for (std::string line; std::getline(lines, line);) {
      size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      std::string key = line.substr(0, equals);
      // For "WIDTH=1024" the sign is at index 5 and the number is read from index 6.
      int value = std::atoi(line.c_str() + equals + 1);
      if (key == "X") g.x = value;
      if (key == "Y") g.y = value;
      if (key == "WIDTH") g.width = value;
      if (key == "HEIGHT") g.height = value;
    }
    return g;
  }

  int displayWidth{1024};
  int displayHeight{768};
  std::unique_ptr<XvfbDisplay> display;
  std::unique_ptr<test_support::ScratchDirectory> m_scratch;
  std::string dir, output, pidFile;
};

// A display larger than the program's screen, so that a window centred on it
// and a box centred on the 1024 x 768 screen are told apart.
class LargeDisplayTest : public OnScreenTest {
 protected:
  LargeDisplayTest() {
    // The fixture is constructed before SetUp runs, so SetUp already starts the display with this
    // size.
    displayWidth = 1280;
    displayHeight = 1024;
  }
};

TEST_F(OnScreenTest, OwnerDrawnButtonShowsItsPressedFaceAndClicks) {
  ASSERT_TRUE(Launch("button"));
  EXPECT_EQ(Pixel(110, 110, "button_up"), "40,170,60");
  Xdo("mousemove 200 140 mousedown 1");
  Settle();
  EXPECT_EQ(Pixel(110, 110, "button_down"), "10,80,20");
  Xdo("mouseup 1");
  EXPECT_TRUE(WaitFor("clicked 1"));
  // Pressed on the button but released far away from it, which must not count as a click.
  Xdo("mousemove 200 140 mousedown 1 mousemove 600 600 mouseup 1");
  // There is no output to wait for when nothing should happen, so the test pauses before it looks
  // for a second click.
  Settle();
  EXPECT_EQ(ReadFile(output).find("clicked 2"), std::string::npos) << "released outside";
}

TEST_F(OnScreenTest, TemplateDialogSitsCentredAndEndsWithItsOk) {
  ASSERT_TRUE(Launch("dialog"));
  // 360 x 360 at (332, 204); the OK button at (446, 500), 128 x 50.
  EXPECT_EQ(Pixel(331, 203, "dialog_outside"), "70,130,180");
  EXPECT_EQ(Pixel(332, 204, "dialog_corner"), "250,160,40");
  // The last pixel inside: 332 + 359 = 691 and 204 + 359 = 563.
  EXPECT_EQ(Pixel(691, 563, "dialog_far_corner"), "250,160,40");
  EXPECT_EQ(Pixel(447, 501, "dialog_ok"), "30,90,200");
  Xdo("mousemove 340 210 mousedown 1 mousemove 500 300 mouseup 1");  // no caption: it stays
  Settle();
  EXPECT_EQ(Pixel(332, 204, "dialog_after_drag"), "250,160,40");
  // The middle of the button: 446 + 128 / 2 = 510 and 500 + 50 / 2 = 525.
  Xdo("mousemove 510 525 click 1");
  EXPECT_TRUE(WaitFor("result 1"));
}

TEST_F(OnScreenTest, MessageBoxAnswersEscAndEnter) {
  ASSERT_TRUE(Launch("messagebox"));
  display->Screenshot(dir + "/messagebox.png");
  Xdo("key Escape");
  // The showcase prints the number the box returned: 2 is IDCANCEL, and 1 below is IDOK.
  EXPECT_TRUE(WaitFor("answer 2"));
  ASSERT_TRUE(Launch("messagebox"));
  Xdo("key Return");
  EXPECT_TRUE(WaitFor("answer 1"));
}

TEST_F(LargeDisplayTest, MissingFileBoxComesInASmallWindowOfItsOwn) {
  ASSERT_TRUE(Launch("missingfile"));
  display->Screenshot(dir + "/missingfile.png");
  Geometry box = WindowGeometry("Error");
  EXPECT_GT(box.width, 200);
  // The limits keep the window well under 1024 x 768, so a box shown inside a full program screen
  // would fail here.
  EXPECT_LT(box.width, 600);
  EXPECT_GT(box.height, 80);
  EXPECT_LT(box.height, 300);
  // A box 400 pixels wide, for example, must start at (1280 - 400) / 2 = 440.
  EXPECT_EQ(box.x, (1280 - box.width) / 2) << "centred on the display";
  EXPECT_EQ(box.y, (1024 - box.height) / 2);
  EXPECT_EQ(Pixel(box.x, box.y, "box_corner"), "32,48,80") << "the box's own frame at the window's corner";
  EXPECT_EQ(Pixel(box.x + box.width - 4, box.y + 8, "box_caption"), "44,92,160");
  // Its OK button, centred at the bottom, with the mouse.
  Xdo("mousemove " + std::to_string(box.x + box.width / 2) + " " + std::to_string(box.y + box.height - 30) +
      " click 1");
  EXPECT_TRUE(WaitFor("answer 1"));
  EXPECT_TRUE(WaitFor("no window"));
}

TEST_F(LargeDisplayTest, TheFirstWindowGrowsTheBoxWindowIntoTheScreen) {
  ASSERT_TRUE(Launch("boxfirst"));
  Geometry box = WindowGeometry("Notice");
  EXPECT_GT(box.width, 0);
  EXPECT_LT(box.width, 600);
  Xdo("key Return");
  ASSERT_TRUE(WaitFor("grown"));
  Settle();
  Geometry screen = WindowGeometry("Controls showcase");
  // The 1024 x 768 window is centred on the display: (1280 - 1024) / 2 = 128 and (1024 - 768) / 2
  // = 128.
  EXPECT_EQ(screen.x, 128);
  EXPECT_EQ(screen.y, 128);
  EXPECT_EQ(screen.width, 1024);
  EXPECT_EQ(screen.height, 768);
  EXPECT_EQ(Pixel(128, 128, "grown_corner"), "70,130,180");
  // The last pixel of the grown window, which shows that the picture fills the new size and not
  // just the area of the former box.
  EXPECT_EQ(Pixel(128 + 1023, 128 + 767, "grown_far_corner"), "70,130,180");
}

}  // namespace
