// SPDX-License-Identifier: GPL-3.0-or-later
// A sticker being placed (taken from its button) or held (the left button down
// on it) when the page is rebuilt or the album is switched away from: it stays
// where it was, on the page it was taken on, and the mouse moves that follow
// touch nothing that is gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/program/app/album_fixture.h"

namespace {

using namespace album_e2e;

// A dog to hold lies centred here; the one held or placed follows the
// pointer to (HeldX, HeldY) before the interruption.
constexpr int LyingX = 300;
constexpr int LyingY = 250;
constexpr int HeldX = 500;
constexpr int HeldY = 400;

class HeldSticker : public Album {
 protected:
  const DataImage dog{"s0101"};

  // The dog lying on the page to hold, or the first sticker button's dog to place.
  void TakeTheDog(bool holding) {
    if (holding) {
      person->MoveTo(LyingX, LyingY);
      Pause(40);
      person->Press();
    } else {
      Box button = StickerButtonBox(1);
      person->Click(button.CentreX(), button.CentreY());
    }
    Pause(150);
    person->MoveTo(HeldX - 20, HeldY - 20);
    Pause(40);
    person->MoveTo(HeldX, HeldY);
    EXPECT_TRUE(ShowsSticker(person->WaitFor([&](const Screen& s) { return ShowsSticker(s, dog, DogHeld()); }), dog,
                             DogHeld()))
        << "the dog does not follow the pointer";
  }

  // Where a stale sticker would be stepped on.
  void MoveAbout() {
    for (Point to : {Point{600, 300}, Point{650, 350}, Point{300, 500}, Point{320, 520}}) {
      person->MoveTo(to.x, to.y);
      Pause(40);
    }
  }

  void CloseInfo() {
    EXPECT_TRUE(ShowsDialog(person->WaitFor([](const Screen& s) { return ShowsDialog(s, "about.bmp"); }), "about.bmp"));
    person->Key("Return");
    EXPECT_FALSE(ShowsDialog(person->WaitFor([](const Screen& s) { return !ShowsDialog(s, "about.bmp"); }),
                             "about.bmp"));
  }

  Point DogHeld() const { return CentredOn(dog, HeldX, HeldY); }
  std::vector<uint8_t> PageWithTheDogHeld() const { return PageFile({{0, DogHeld().x, DogHeld().y, 11, 0}}); }
};

struct Interruption {
  const char* name;
  bool holding;
  const char* key;
  int pageAfter;  // 0: the page stays
};

void PrintTo(const Interruption& row, std::ostream* out) { *out << row.name; }

class PageRebuild : public HeldSticker, public ::testing::WithParamInterface<Interruption> {};

TEST_P(PageRebuild, DropsTheStickerWhereItIsThenRuns) {
  const Interruption& row = GetParam();
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  const Point lying = CentredOn(dog, LyingX, LyingY);
  if (row.holding) directory.Write("save5/page01.sav", PageFile({{0, lying.x, lying.y, 11, 0}}));
  auto run = Start(directory);
  StartStickers();
  TakeTheDog(row.holding);

  person->Key(row.key);
  if (row.pageAfter)
    EXPECT_TRUE(ShowsPageLabel(
        person->WaitFor([&](const Screen& s) { return ShowsPageLabel(s, row.pageAfter); }), row.pageAfter));
  else if (std::string{row.key} == "i")
    CloseInfo();
  else
    EXPECT_FALSE(ShowsSticker(person->WaitFor([&](const Screen& s) { return !ShowsSticker(s, dog, DogHeld()); }),
                              dog, DogHeld()))
        << "the page was not cleared";
  MoveAbout();
  if (row.holding) person->Release();
  Pause(60);
  Quit(*run);

  const bool cleared = std::string{row.key} == "c";
  // The clear saves the page with the dog first, so that it is kept as the
  // page's version before the clear.
  EXPECT_EQ(directory.Read("save5/page01.sav"), cleared ? PageFile({}) : PageWithTheDogHeld());
  if (cleared) {
    EXPECT_TRUE(directory.Exists("save5/history/page01")) << "the page before the clear was not kept";
  }
  if (row.pageAfter) {
    char turnedTo[32];
    std::snprintf(turnedTo, sizeof turnedTo, "save5/page%02d.sav", row.pageAfter);
    EXPECT_FALSE(directory.Exists(turnedTo)) << "the dog went along to the page turned to";
  }
}

INSTANTIATE_TEST_SUITE_P(
    PlacingOrHolding, PageRebuild,
    ::testing::Values(Interruption{"PlacingThenClear", false, "c", 0}, Interruption{"HoldingThenClear", true, "c", 0},
                      Interruption{"PlacingThenPageDown", false, "Next", 2},
                      Interruption{"HoldingThenPageDown", true, "Next", 2},
                      Interruption{"PlacingThenPageUp", false, "Prior", 8},
                      Interruption{"HoldingThenPageUp", true, "Prior", 8},
                      Interruption{"PlacingThenDown", false, "Down", 2}, Interruption{"HoldingThenDown", true, "Down", 2},
                      Interruption{"PlacingThenInfo", false, "i", 0}, Interruption{"HoldingThenInfo", true, "i", 0}),
    [](const ::testing::TestParamInfo<Interruption>& instance) { return std::string{instance.param.name}; });

// Another application's window, gone with the object.
class OtherApplication {
 public:
  explicit OtherApplication(const std::string& display) {
    m_pid = fork();
    if (m_pid != 0) return;
    setenv("DISPLAY", display.c_str(), 1);
    execlp("xlogo", "xlogo", "-geometry", "120x90+0+0", static_cast<char*>(nullptr));
    _exit(127);
  }
  ~OtherApplication() {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  OtherApplication(const OtherApplication&) = delete;
  OtherApplication& operator=(const OtherApplication&) = delete;

 private:
  pid_t m_pid{-1};
};

TEST_F(HeldSticker, SwitchingAwayWhilePlacingDropsTheStickerAndInfoAfterwardsIsSafe) {
  if (!test_support::ProgramInstalled("xlogo")) GTEST_SKIP() << "needs xlogo";
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  auto run = Start(directory);
  StartStickers();
  OtherApplication other(display->Name());
  ASSERT_EQ(display->Run("xdotool search --sync --onlyvisible --class xlogo >/dev/null"), 0);
  TakeTheDog(false);

  ASSERT_EQ(display->Run("xdotool search --onlyvisible --class xlogo windowfocus --sync"), 0);
  Pause(200);
  ASSERT_EQ(display->Run("xdotool search --onlyvisible --name '^Gumleaf 5$' windowfocus --sync"), 0);
  MoveAbout();
  person->Key("i");
  CloseInfo();
  MoveAbout();
  Quit(*run);
  // Dropped when the album was left, not carried along by the moves after.
  EXPECT_EQ(directory.Read("save5/page01.sav"), PageWithTheDogHeld());
}

}  // namespace
