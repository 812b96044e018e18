// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program under Xvfb with the SDL backend, played like a person
// plays it: each run in a fresh program directory, checked on screenshots and
// on the files it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/app/album_fixture.h"

namespace {

using namespace album_e2e;

TEST_F(Album, TitleScreenThenStartShowsTheStickerScreen) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  auto run = Start(directory);
  Screen title = person->Look();
  Keep(title, "title");

  // The tile repeats wherever the picture and the button leave it.
  const DataImage tile("m0001");
  int tileMatching = 0;
  int tileCounted = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      if (TitlePicture.Holds(x, y)) continue;
      ++tileCounted;
      if (title.At(x, y) == tile.At(x % TitleTileSide, y % TitleTileSide)) ++tileMatching;
    }
  EXPECT_EQ(tileMatching, tileCounted);

  // The picture above the Start button, which lies over it.
  const DataImage picture("m0005");
  EXPECT_GT(Shows(title, TitlePicture.x, TitlePicture.y, picture, 0, 0, TitlePicture.w, StartButton.y - TitlePicture.y),
            0.999);
  int edgeRowsUnlikeTile = 0;
  for (int y = 0; y < TitlePicture.h; ++y)
    edgeRowsUnlikeTile +=
        picture.At(0, y) != tile.At(TitlePicture.x % TitleTileSide, (TitlePicture.y + y) % TitleTileSide);
  EXPECT_GT(edgeRowsUnlikeTile, 100) << "the picture's own edge must be told from the pattern";
  EXPECT_TRUE(ShowsTitle(title));

  Screen stickers = StartStickers();
  Keep(stickers, "stickers");
  // The four bars wherever no button covers them.
  const DataImage bars("m0006");
  const DataImage sides("m0003");
  struct Bar {
    const DataImage* picture;
    Box onScreen;
    int cellX, cellY;
  };
  const Bar frame[] = {{&bars, {0, 0, 1024, 90}, 0, 0},
                       {&bars, {0, 678, 1024, 90}, 0, 90},
                       {&sides, {0, 90, 90, 588}, 0, 0},
                       {&sides, {934, 90, 90, 588}, 90, 0}};
  for (const Bar& bar : frame) {
    int matching = 0;
    int counted = 0;
    for (int y = 0; y < bar.onScreen.h; ++y)
      for (int x = 0; x < bar.onScreen.w; ++x) {
        const int sx = bar.onScreen.x + x;
        const int sy = bar.onScreen.y + y;
        if (PageLabel.Holds(sx, sy) ||
            std::any_of(StickerScreenButtons().begin(), StickerScreenButtons().end(),
                        [&](const Box& b) { return b.Holds(sx, sy); }))
          continue;
        ++counted;
        if (stickers.At(sx, sy) == bar.picture->At(bar.cellX + x, bar.cellY + y)) ++matching;
      }
    EXPECT_EQ(matching, counted) << "bar at " << bar.onScreen.x << ", " << bar.onScreen.y;
  }
  // Tab 1 shows its pressed face, the others their normal one.
  EXPECT_GT(Shows(stickers, TabBox(1).x, TabBox(1).y, DataImage("b0004"), 0, 65, 60, 65), 0.99);
  EXPECT_GT(Shows(stickers, TabBox(2).x, TabBox(2).y, DataImage("b0005"), 0, 0, 60, 65), 0.99);
  // The first sheet's faces, place 1 at the top of the left side.
  for (int place = 1; place <= 28; ++place) {
    char name[8];
    std::snprintf(name, sizeof name, "b01%02d", place);
    Box b = StickerButtonBox(place);
    EXPECT_GT(Shows(stickers, b.x, b.y, DataImage(name), 0, 0, 60, 60), 0.99) << name;
  }
  // The page itself: its background in the middle of the page window.
  EXPECT_GT(Shows(stickers, PageX + 200, PageY + 150, DataImage("p0001"), 200, 150, 400, 300), 0.99);
  Quit(*run);
}

TEST_F(Album, TakePlaceMoveFlipAndRemoveStickersThenQuitSavesThePage) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  auto run = Start(directory);
  StartStickers();

  const DataImage dog("s0101");
  const DataImage cat("s0102");
  PlaceSticker(1, 400, 300);
  Screen placed = person->WaitFor([&](const Screen& s) { return ShowsSticker(s, dog, CentredOn(dog, 400, 300)); });
  EXPECT_TRUE(ShowsSticker(placed, dog, CentredOn(dog, 400, 300)));
  // The chosen button went back to its normal face when the page was clicked.
  EXPECT_GT(Shows(placed, StickerButtonBox(1).x, StickerButtonBox(1).y, DataImage("b0101"), 0, 0, 60, 60), 0.99);

  // Picked up, it centres on the pointer and follows it while the button is held.
  person->MoveTo(400, 300);
  Pause(40);
  person->Press();
  Pause(60);
  person->MoveTo(450, 330);
  Pause(40);
  person->MoveTo(500, 350);
  Pause(60);
  person->Release();
  Screen moved = person->WaitFor([&](const Screen& s) { return ShowsSticker(s, dog, CentredOn(dog, 500, 350)); });
  EXPECT_TRUE(ShowsSticker(moved, dog, CentredOn(dog, 500, 350)));

  // The right button flips it.
  person->Click(500, 350, 3);
  Pause(150);
  Screen flipped = person->Look();
  EXPECT_FALSE(ShowsSticker(flipped, dog, CentredOn(dog, 500, 350)));
  Keep(flipped, "stickers_on_page");

  // A second sticker, then the remove tool takes it away again.
  PlaceSticker(2, 700, 500);
  EXPECT_TRUE(ShowsSticker(person->WaitFor([&](const Screen& s) { return ShowsSticker(s, cat, CentredOn(cat, 700, 500)); }),
                           cat, CentredOn(cat, 700, 500)));
  person->Click(RemoveButton.CentreX(), RemoveButton.CentreY());
  Pause(150);
  person->Click(700, 500);
  Screen removed = person->WaitFor([&](const Screen& s) { return !ShowsSticker(s, cat, CentredOn(cat, 700, 500)); });
  EXPECT_FALSE(ShowsSticker(removed, cat, CentredOn(cat, 700, 500)));

  Quit(*run);
  const Point at = CentredOn(dog, 500, 350);
  // Removing a sticker renumbers nobody: the dog keeps the depth it had under the cat.
  EXPECT_EQ(directory.Read("save5/page01.sav"), PageFile({{0, at.x, at.y, 12, 1}}));
}

// Where the X server has the pointer now, in screen pixels.
Point PointerPlace(const test_support::Display& screen) {
  Point at{-1, -1};
  std::sscanf(screen.Output("xdotool getmouselocation").c_str(), "x:%d y:%d", &at.x, &at.y);
  return at;
}

// The page's size on the screen, at PageX, PageY.
constexpr int PageWidth = PageArea.width;
constexpr int PageHeight = PageArea.height;

// On the page or on its edge (a new sticker is kept to the page's rectangle
// edges included, a held one to the pixels inside).
bool OnThePage(Point at) {
  return at.x >= PageX && at.x <= PageX + PageWidth && at.y >= PageY && at.y <= PageY + PageHeight;
}

// A touchscreen or a tablet moves the pointer by jumps to absolute places: a
// sticker held or being placed still never leaves the page, and neither does
// the pointer while it is held.
TEST_F(Album, JumpsOfThePointerOffThePageKeepAHeldStickerOnIt) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  auto run = Start(directory);
  StartStickers();
  const DataImage dog("s0101");
  const DataImage cat("s0102");
  PlaceSticker(1, 400, 300);
  EXPECT_TRUE(ShowsSticker(person->WaitFor([&](const Screen& s) { return ShowsSticker(s, dog, CentredOn(dog, 400, 300)); }),
                           dog, CentredOn(dog, 400, 300)));

  person->MoveTo(400, 300);
  Pause(40);
  person->Press();
  Pause(60);
  for (const Point jump : {Point{1000, 760}, Point{20, 20}}) {
    person->MoveTo(static_cast<int>(jump.x), static_cast<int>(jump.y));
    Pause(120);
    const Point at = PointerPlace(*display);
    EXPECT_TRUE(OnThePage(at)) << "a jump to " << jump.x << "," << jump.y << " left the pointer at " << at.x << ","
                               << at.y;
  }
  person->Release();
  Pause(100);

  // A new sticker follows the pointer, jumps and all, and sticks down on the page.
  person->Click(StickerButtonBox(2).CentreX(), StickerButtonBox(2).CentreY());
  Pause(150);
  person->MoveTo(1010, 20);
  Pause(120);
  const Point placing = PointerPlace(*display);
  EXPECT_TRUE(OnThePage(placing)) << "placing, the pointer is at " << placing.x << "," << placing.y;
  person->Click(static_cast<int>(placing.x), static_cast<int>(placing.y));
  Pause(150);
  Quit(*run);

  // Each sticker's centre lies on the page.
  const auto saved = directory.Read("save5/page01.sav");
  const size_t header = PageFile({}).size(), record = 20;
  ASSERT_EQ(saved.size(), header + 2 * record);
  for (size_t i = 0; i < 2; ++i) {
    auto field = [&](size_t n) {
      const size_t at = header + i * record + 4 * n;
      return static_cast<int32_t>(saved[at] | saved[at + 1] << 8 | saved[at + 2] << 16 | saved[at + 3] << 24);
    };
    const DataImage& picture = field(0) == 0 ? dog : cat;
    const Point centre{PageX + field(1) + picture.width / 2, PageY + field(2) + picture.height / 2};
    EXPECT_TRUE(OnThePage(centre)) << "sticker " << field(0) << " centred at " << centre.x << "," << centre.y;
  }
}

TEST_F(Album, PagesWrapAroundAndAStickerOnPageTwoIsThereAfterARestart) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  {
    auto run = Start(directory);
    StartStickers();
    person->Key("Prior");
    EXPECT_TRUE(ShowsPageLabel(person->WaitFor([](const Screen& s) { return ShowsPageLabel(s, 8); }), 8));
    person->Key("Next");
    EXPECT_TRUE(ShowsPageLabel(person->WaitFor([](const Screen& s) { return ShowsPageLabel(s, 1); }), 1));
    person->Key("Next");
    EXPECT_TRUE(ShowsPageLabel(person->WaitFor([](const Screen& s) { return ShowsPageLabel(s, 2); }), 2));
    EXPECT_GT(Shows(person->Look(), PageX + 200, PageY + 150, DataImage("p0002"), 200, 150, 400, 300), 0.99);
    PlaceSticker(5, 600, 400);
    Quit(*run);
  }
  const DataImage rabbit("s0105");
  const Point at = CentredOn(rabbit, 600, 400);
  EXPECT_EQ(directory.Read("save5/page02.sav"), PageFile({{4, at.x, at.y, 11, 0}}));
  EXPECT_FALSE(directory.Exists("save5/page01.sav")) << "page 1 was only looked at: nothing to save";

  auto run = Start(directory);
  StartStickers();
  person->Key("Down");
  Screen again = person->WaitFor([&](const Screen& s) { return ShowsSticker(s, rabbit, at); });
  EXPECT_TRUE(ShowsPageLabel(again, 2));
  EXPECT_TRUE(ShowsSticker(again, rabbit, at));
  Quit(*run);
}

TEST_F(Album, AFullPageShowsItsDialogAndTakesNoMoreStickers) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  std::vector<SavedSticker> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back({i % 28, 20 + (i % 10) * 70, 20 + (i / 10) * 50, 11 + 99 - i, 0});
  directory.Write("save5/page01.sav", PageFile(hundred));

  auto run = Start(directory);
  StartStickers();
  Box button = StickerButtonBox(3);
  person->Click(button.CentreX(), button.CentreY());
  Screen full = person->WaitFor([](const Screen& s) { return ShowsDialog(s, "page_full.bmp"); });
  EXPECT_TRUE(ShowsDialog(full, "page_full.bmp"));
  Keep(full, "page_full");
  person->Key("Return");
  Screen after = person->WaitFor([](const Screen& s) { return !ShowsDialog(s, "page_full.bmp"); });
  EXPECT_FALSE(ShowsDialog(after, "page_full.bmp"));
  // The button looks normal again and nothing follows the mouse.
  EXPECT_GT(Shows(after, button.x, button.y, DataImage("b0103"), 0, 0, 60, 60), 0.99);
  person->Click(700, 400);
  Pause(100);
  Quit(*run);
  EXPECT_EQ(directory.Read("save5/page01.sav").size(), 16u + 20u * 100u);
}

TEST_F(Album, FirstUseHelpShowsOnceEver) {
  ProgramDirectory directory;
  auto run = Start(directory);
  StartStickers();
  Box button = StickerButtonBox(1);
  person->Click(button.CentreX(), button.CentreY());
  Screen help = person->WaitFor([](const Screen& s) { return ShowsDialog(s, "new_sticker.bmp"); });
  EXPECT_TRUE(ShowsDialog(help, "new_sticker.bmp"));
  Keep(help, "help_new_sticker");
  person->Key("Return");
  Pause(150);
  std::vector<uint8_t> options = directory.Read("options5.dta");
  ASSERT_EQ(options.size(), 32u);
  EXPECT_EQ(options[24], 0);  // the new-sticker help
  EXPECT_EQ(options[28], 1);  // the move help comes with the first drop
  person->MoveTo(300, 300);
  Pause(40);
  person->MoveTo(320, 320);
  Pause(40);
  person->Click(320, 320);
  EXPECT_TRUE(ShowsDialog(person->WaitFor([](const Screen& s) { return ShowsDialog(s, "move_sticker.bmp"); }),
                          "move_sticker.bmp"));
  person->Key("Return");
  Pause(150);
  EXPECT_EQ(directory.Read("options5.dta")[28], 0);

  // The next sticker comes without help.
  PlaceSticker(2, 600, 300);
  Screen plain = person->Look();
  EXPECT_FALSE(ShowsDialog(plain, "new_sticker.bmp"));
  EXPECT_FALSE(ShowsDialog(plain, "move_sticker.bmp"));
  Quit(*run);
  EXPECT_EQ(directory.Read("save5/page01.sav").size(), 16u + 2u * 20u);
}

// Each tool's first use shows its help; afterwards the tool's button shows it
// is the current tool, whether it was clicked or chosen with its key.
TEST_F(Album, AToolShowsAsCurrentAfterItsFirstUseHelp) {
  ProgramDirectory directory;
  auto run = Start(directory);
  StartStickers();
  auto showsPressed = [](const Box& button, const char* face) {
    return [&button, face](const Screen& s) { return Shows(s, button.x, button.y, DataImage(face), 0, 60, 64, 60) > 0.99; };
  };

  person->Click(RemoveButton.CentreX(), RemoveButton.CentreY());
  EXPECT_TRUE(ShowsDialog(person->WaitFor([](const Screen& s) { return ShowsDialog(s, "remove_sticker.bmp"); }),
                          "remove_sticker.bmp"));
  person->Key("Return");
  Screen removeTool = person->WaitFor(showsPressed(RemoveButton, "b0016"));
  EXPECT_TRUE(showsPressed(RemoveButton, "b0016")(removeTool)) << "the remove tool looks as if it were not chosen";

  person->MoveTo(512, 3);
  person->Key("f");
  EXPECT_TRUE(ShowsDialog(person->WaitFor([](const Screen& s) { return ShowsDialog(s, "flip_sticker.bmp"); }),
                          "flip_sticker.bmp"));
  person->Key("Return");
  Screen flipTool = person->WaitFor(showsPressed(FlipButton, "b0003"));
  EXPECT_TRUE(showsPressed(FlipButton, "b0003")(flipTool)) << "the flip tool looks as if it were not chosen";
  EXPECT_GT(Shows(flipTool, RemoveButton.x, RemoveButton.y, DataImage("b0016"), 0, 0, 64, 60), 0.99)
      << "the remove tool still looks chosen";
  Quit(*run);
}

TEST_F(Album, AltF4SavesThePage) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  auto run = Start(directory);
  StartStickers();
  PlaceSticker(1, 500, 400);
  person->Key("alt+F4");
  EXPECT_EQ(run->WaitForExit(5000), 0);
  const Point at = CentredOn(DataImage("s0101"), 500, 400);
  EXPECT_EQ(directory.Read("save5/page01.sav"), PageFile({{0, at.x, at.y, 11, 0}}));
}

TEST_F(Album, ASecondStartBringsTheFirstToTheFrontAndEndsWithZero) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  const std::string runtime = e2e::MakeRuntimeDirectory();
  auto first = Start(directory, {}, runtime);
  // Another application's window now covers the album.
  ASSERT_EQ(display->Run("xmessage -geometry 1024x768+0+0 -center covering >/dev/null 2>&1 & "), 0);
  EXPECT_FALSE(ShowsTitle(person->WaitFor([](const Screen& s) { return !ShowsTitle(s); })));

  ProgramDirectory other;
  ProgramRun second(*display, other, {}, runtime);
  EXPECT_EQ(second.WaitForExit(5000), 0);
  EXPECT_TRUE(ShowsTitle(person->WaitFor(ShowsTitle)));
  EXPECT_TRUE(first->Running());
  EXPECT_FALSE(other.Exists("save5"));
  display->Run("pkill -x xmessage");
  StartStickers();
  Quit(*first);
  std::filesystem::remove_all(runtime);
}

TEST_F(Album, AMissingDataFileIsReportedAndNoMainWindowComes) {
  ProgramDirectory directory;
  directory.RemoveDataFile("p0003.dat");
  ProgramRun run(*display, directory);
  // The message comes in a window of its own, smaller than the album's.
  ASSERT_EQ(display->Run("xdotool search --sync --onlyvisible --name . >/dev/null"), 0) << "no window shows";
  Pause(300);
  ASSERT_EQ(display->Run("test \"$(xdotool search --onlyvisible --name '^Gumleaf 5$' | wc -l)\" = 0"), 0)
      << "the main window came";
  ASSERT_EQ(display->Run("xdotool getwindowgeometry $(xdotool search --onlyvisible --name . | head -1) | "
                         "grep -q 'Geometry: 1024x768'"),
            1)
      << "the message shows on an album-sized window";
  Keep(person->Look(), "missing-file");
  person->Key("Return");
  EXPECT_EQ(run.WaitForExit(5000), 0);
  EXPECT_FALSE(directory.Exists("options5.dta"));
}

}  // namespace
