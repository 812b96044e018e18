// SPDX-License-Identifier: GPL-3.0-or-later
// The album played with one finger, and with a game pad alone, under Xvfb:
// the album runs in a child process whose hands are SDL's finger events and a
// virtual game controller (album_with_hands.h); the test looks at the screen
// as a person would and at the page file the album saves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/app/album_fixture.h"
#include "tests/program/app/album_with_hands.h"

namespace {

using namespace album_e2e;

// SDL_GameControllerButton's numbers.
constexpr int kButtonA = 0, kButtonB = 1, kButtonStart = 6, kLeftShoulder = 9, kRightShoulder = 10;
constexpr int kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;

constexpr Box ByeButton = BoxOf(ToolPlaces[IDM_QUIT - IDM_QUIT]);
constexpr Box InfoButton = BoxOf(ToolPlaces[IDM_INFO - IDM_QUIT]);
constexpr Box PrevButton = BoxOf(ToolPlaces[IDM_PAGE_PREV - IDM_QUIT]);
constexpr Box NextButton = BoxOf(ToolPlaces[IDM_PAGE_NEXT - IDM_QUIT]);

DataImage Mirrored(DataImage image) {
  for (int y = 0; y < image.height; ++y) {
    auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    std::reverse(row, row + image.width);
  }
  return image;
}

class TouchAndPad : public Album {
 protected:
  void TearDown() override {
    for (int commands : m_commands) close(commands);
    std::error_code ignored;
    for (const std::string& runtime : m_runtimes) std::filesystem::remove_all(runtime, ignored);
  }

  std::unique_ptr<ProgramRun> StartWithHands(const ProgramDirectory& directory, std::vector<std::string> arguments) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const std::string runtime = e2e::MakeRuntimeDirectory();
    m_runtimes.push_back(runtime);
    auto run = std::make_unique<ProgramRun>([&, pipeFds] {
      close(pipeFds[1]);
      if (chdir(directory.Path().c_str()) != 0) _exit(126);
      setenv("DISPLAY", display->Name().c_str(), 1);
      setenv("GUMLEAF_BACKEND", "sdl", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("GUMLEAF5_SYSTEM_CONFIG", directory.File("system.conf").c_str(), 1);
      setenv("XDG_CONFIG_HOME", directory.Path().c_str(), 1);
      RunAlbumWithHands(pipeFds[0], arguments);
    });
    close(pipeFds[0]);
    m_commands.push_back(pipeFds[1]);
    EXPECT_TRUE(ShowsTitle(person->WaitFor(ShowsTitle))) << "no title screen";
    return run;
  }

  void Send(const std::string& line) {
    std::string text = line + "\n";
    ASSERT_EQ(write(m_commands.back(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  void Finger(const char* what, int x, int y, int finger = 1) {
    Send("finger " + std::string{what} + " " + std::to_string(finger) + " " + std::to_string(x) + " " +
         std::to_string(y));
  }
  void Tap(int x, int y) {
    Finger("down", x, y);
    Pause(40);
    Finger("up", x, y);
    Pause(120);
  }
  void Tap(const Box& box) { Tap(box.CentreX(), box.CentreY()); }
  void LongPress(int x, int y) {
    Finger("down", x, y);
    Pause(900);
    Finger("up", x, y);
    Pause(150);
  }
  void Drag(int fromX, int fromY, int toX, int toY) {
    Finger("down", fromX, fromY);
    Pause(60);
    for (int step = 1; step <= 8; ++step) {
      Finger("move", fromX + (toX - fromX) * step / 8, fromY + (toY - fromY) * step / 8);
      Pause(30);
    }
    Finger("up", toX, toY);
    Pause(250);
  }

  void PadButton(int button) {
    Send("pad button " + std::to_string(button) + " 1");
    Pause(50);
    Send("pad button " + std::to_string(button) + " 0");
    Pause(150);
  }

  Point PointerAt() {
    int x = -1, y = -1;
    FILE* out = popen(("DISPLAY=" + display->Name() + " xdotool getmouselocation").c_str(), "r");
    if (out) {
      if (std::fscanf(out, "x:%d y:%d", &x, &y) != 2) x = y = -1;
      pclose(out);
    }
    return {x, y};
  }

  // Steers the pointer with the pad as a person watching it would: the stick
  // full while far, leant less and less on coming near (let go first, so that
  // it starts slow again), taps of the d-pad for the last pixels; true when
  // it got there.
  bool PadTo(int x, int y) {
    bool near = false;
    for (int round = 0; round < 300; ++round) {
      Point at = PointerAt();
      int dx = x - at.x, dy = y - at.y;
      double distance = std::hypot(dx, dy);
      if (distance <= 2) {
        Send("pad stick 0 0");
        return true;
      }
      if (distance > 6) {
        if (distance <= 60 && !near) {
          near = true;
          Send("pad stick 0 0");
          Pause(20);
        }
        // A lean past the dead zone that makes about five times the distance a second.
        double lean = distance > 60 ? 1.0 : 0.25 + 0.75 * std::pow(std::min(1.0, distance * 5 / 250), 2.0 / 3);
        Send("pad stick " + std::to_string(static_cast<int>(32767 * lean * dx / distance)) + " " +
             std::to_string(static_cast<int>(32767 * lean * dy / distance)));
        Pause(15);
        continue;
      }
      Send("pad stick 0 0");
      int button = std::abs(dx) > 2 ? (dx > 0 ? kDpadRight : kDpadLeft) : (dy > 0 ? kDpadDown : kDpadUp);
      Send("pad button " + std::to_string(button) + " 1");
      Pause(15);
      Send("pad button " + std::to_string(button) + " 0");
      Pause(30);
    }
    Send("pad stick 0 0");
    return false;
  }

  void Shot(const std::string& name) { Keep(person->Look(), name); }

  Screen WaitForStickers(int page = 1) {
    static const DataImage lastFace("b0128");
    const Box last = StickerButtonBox(28);
    return person->WaitFor([&](const Screen& screen) {
      return ShowsPageLabel(screen, page) && Shows(screen, last.x, last.y, lastFace, 0, 0, 60, 60) > 0.99;
    });
  }

  bool WaitForPage(int page) {
    return ShowsPageLabel(person->WaitFor([&](const Screen& s) { return ShowsPageLabel(s, page); }), page);
  }

  const DataImage dog{"s0101"};
  std::vector<std::string> m_runtimes;
  std::vector<int> m_commands;  // the hands of each run, the last one's in use
};

TEST_F(TouchAndPad, OneFingerTakesSticksPutsBackMovesFlipsAndPressesButtons) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  auto run = StartWithHands(directory, {});
  Tap(StartButton);
  ASSERT_TRUE(ShowsPageLabel(WaitForStickers(), 1)) << "a tap on Go! opens the sticker page";

  // Take the dog with a tap and stick it with another: no hover before either.
  Tap(StickerButtonBox(1));
  Tap(300, 250);
  EXPECT_TRUE(
      ShowsSticker(person->WaitFor([&](const Screen& s) { return ShowsSticker(s, dog, CentredOn(dog, 300, 250)); }),
                   dog, CentredOn(dog, 300, 250)))
      << "the dog stuck where the finger tapped";
  Shot("touch_1_stuck");

  // A new sticker taken and put back with a long press; the page keeps the dog alone.
  Tap(StickerButtonBox(2));
  Finger("down", 600, 400);
  Pause(400);
  Shot("touch_2_ring");  // the ring counts around the finger
  Pause(600);
  Finger("up", 600, 400);
  Pause(300);

  // Moved by a drag, flipped by a long press on it.
  Drag(300, 250, 500, 400);
  EXPECT_TRUE(
      ShowsSticker(person->WaitFor([&](const Screen& s) { return ShowsSticker(s, dog, CentredOn(dog, 500, 400)); }),
                   dog, CentredOn(dog, 500, 400)))
      << "the dog follows the finger";
  LongPress(500, 400);
  const DataImage flipped = Mirrored(dog);
  EXPECT_TRUE(
      ShowsSticker(person->WaitFor([&](const Screen& s) { return ShowsSticker(s, flipped, CentredOn(dog, 500, 400)); }),
                   flipped, CentredOn(dog, 500, 400)))
      << "a long press on the dog flips it";
  Shot("touch_3_flipped");

  // The Flip tool: a long press flips and keeps the tool, a tap flips and ends it.
  Tap(FlipButton);
  LongPress(500, 400);
  Tap(500, 400);

  // Another sheet's sticker, then the Remove tool takes it off.
  Tap(TabBox(2));
  Pause(200);
  Tap(StickerButtonBox(1));
  Tap(700, 300);
  Tap(RemoveButton);
  Tap(700, 300);

  // The page arrows and Info with its OK.
  Tap(NextButton);
  EXPECT_TRUE(WaitForPage(2));
  Tap(PrevButton);
  EXPECT_TRUE(WaitForPage(1));
  Tap(InfoButton);
  EXPECT_TRUE(ShowsDialog(person->WaitFor([](const Screen& s) { return ShowsDialog(s, "about.bmp"); }), "about.bmp"));
  Shot("touch_4_info");
  Tap(DialogButton);
  EXPECT_FALSE(ShowsDialog(person->WaitFor([](const Screen& s) { return !ShowsDialog(s, "about.bmp"); }), "about.bmp"));

  // Bye with a tap ends the album; the page was saved with the dog flipped three times, at the
  // depth the other sheet's sticker pushed it to (taking a sticker off renumbers nothing).
  Shot("touch_5_before_bye");
  Tap(ByeButton);
  EXPECT_EQ(run->WaitForExit(5000), 0);
  EXPECT_EQ(directory.Read("save5/page01.sav"),
            PageFile({{0, CentredOn(dog, 500, 400).x, CentredOn(dog, 500, 400).y, 12, 1}}));
}

TEST_F(TouchAndPad, APadAloneTakesSticksFlipsMovesAndTurnsPagesAndStartIsByeButNotWithNoQuit) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  auto run = StartWithHands(directory, {"--noquit"});
  Send("pad attach");
  Pause(300);
  ASSERT_TRUE(PadTo(StartButton.CentreX(), StartButton.CentreY())) << "the pad reaches Go!";
  PadButton(kButtonA);
  ASSERT_TRUE(ShowsPageLabel(WaitForStickers(), 1));

  // A takes the dog and sticks it down where the pad brought it.
  ASSERT_TRUE(PadTo(StickerButtonBox(1).CentreX(), StickerButtonBox(1).CentreY()));
  PadButton(kButtonA);
  ASSERT_TRUE(PadTo(400, 300));
  const Point stuck = PointerAt();
  PadButton(kButtonA);
  const Point lying = CentredOn(dog, stuck.x, stuck.y);
  EXPECT_TRUE(ShowsSticker(person->WaitFor([&](const Screen& s) { return ShowsSticker(s, dog, lying); }), dog, lying))
      << "the dog stuck at the pointer, " << stuck.x << "," << stuck.y;
  Shot("pad_1_stuck");

  // B flips it; A held drags it.
  PadButton(kButtonB);
  Send("pad button " + std::to_string(kButtonA) + " 1");
  Pause(100);
  EXPECT_TRUE(PadTo(600, 450));
  const Point dropped = PointerAt();
  Send("pad button " + std::to_string(kButtonA) + " 0");
  Pause(250);
  const Point moved{lying.x + dropped.x - stuck.x, lying.y + dropped.y - stuck.y};
  const DataImage flipped = Mirrored(dog);
  EXPECT_TRUE(
      ShowsSticker(person->WaitFor([&](const Screen& s) { return ShowsSticker(s, flipped, moved); }), flipped, moved))
      << "the dog, flipped by B, was dragged with A held to " << dropped.x << "," << dropped.y;
  Shot("pad_2_dragged");

  // The shoulders turn the page and back.
  PadButton(kRightShoulder);
  EXPECT_TRUE(WaitForPage(2));
  PadButton(kLeftShoulder);
  EXPECT_TRUE(WaitForPage(1));

  // Start is Bye, which --noquit refuses; Ctrl+Shift+Q ends the album.
  PadButton(kButtonStart);
  EXPECT_EQ(run->WaitForExit(1000), -1) << "--noquit keeps the album open";
  person->MoveTo(512, 3);
  person->Key("ctrl+shift+q");
  EXPECT_EQ(run->WaitForExit(5000), 0);
  EXPECT_EQ(directory.Read("save5/page01.sav"), PageFile({{0, moved.x, moved.y, 11, 1}}));

  // Without --noquit, Start ends the album.
  ProgramDirectory again;
  again.SkipFirstUseHelp();
  auto second = StartWithHands(again, {});
  Tap(StartButton);
  ASSERT_TRUE(ShowsPageLabel(WaitForStickers(), 1));
  Send("pad attach");
  Pause(500);
  PadButton(kButtonStart);
  EXPECT_EQ(second->WaitForExit(5000), 0) << "Start ends the album";
}

}  // namespace
