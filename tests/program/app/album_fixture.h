// SPDX-License-Identifier: GPL-3.0-or-later
// The sticker album under Xvfb as the end-to-end tests see it: where its
// buttons lie, what its pictures and save files hold, and a fixture that
// starts it in a fresh program directory and plays it like a person.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "screens/sticker_screen_places.h"
#include "screens/title_screen_places.h"
#include "tests/support/program_session.h"
#include "tests/support/save_files.h"

namespace album_e2e {

using e2e::DataImage;
using e2e::Pause;
using e2e::ProgramDirectory;
using e2e::ProgramRun;
using e2e::Screen;

struct Point {
  int x, y;
};

constexpr uint32_t Magenta = 0xFF00FF;
constexpr int PageX = PageArea.x;
constexpr int PageY = PageArea.y;

struct Box {
  int x, y, w, h;
  int CentreX() const { return x + w / 2; }
  int CentreY() const { return y + h / 2; }
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

constexpr Box AreaBox(const ScreenArea& area) { return {area.x, area.y, area.width, area.height}; }
constexpr Box StartButton = AreaBox(StartButtonArea);
constexpr Box TitlePicture = AreaBox(TitlePictureArea);
constexpr Box Dialog{332, 204, 360, 360};
constexpr Box DialogButton{332 + 114, 204 + 296, 128, 50};

// The buttons of the sticker screen where the program places them: tools,
// tabs, then the stickers by place.
constexpr Box BoxOf(const ButtonPlace& place) { return {place.x, place.y, place.width, place.height}; }

inline const std::vector<Box>& StickerScreenButtons() {
  static const std::vector<Box> boxes = [] {
    std::vector<Box> b;
    for (const ButtonPlace& place : ToolPlaces) b.push_back(BoxOf(place));
    for (const ButtonPlace& place : TabPlaces) b.push_back(BoxOf(place));
    for (const ButtonPlace& place : StickerPlaces) b.push_back(BoxOf(place));
    return b;
  }();
  return boxes;
}

constexpr Box PageLabel = AreaBox(PageLabelArea);
constexpr Box FlipButton = BoxOf(ToolPlaces[IDM_FLIP - IDM_QUIT]);
constexpr Box RemoveButton = BoxOf(ToolPlaces[IDM_REMOVE - IDM_QUIT]);

// Sheet and place from 1.
inline Box TabBox(int sheet) { return BoxOf(TabPlaces.at(static_cast<size_t>(sheet - 1))); }
inline Box StickerButtonBox(int place) { return BoxOf(StickerPlaces.at(static_cast<size_t>(place - 1))); }

// Share of the part's pixels that the screen shows at (atX, atY).
inline double Shows(const Screen& screen, int atX, int atY, const DataImage& picture, int x, int y, int w, int h,
             uint32_t ignore = 0xFFFFFFFF) {
  int counted = 0;
  int matching = e2e::MatchingPixels(screen, atX, atY, picture, x, y, w, h, ignore, &counted);
  return counted ? static_cast<double>(matching) / counted : 0.0;
}

inline bool ShowsTitle(const Screen& s) {
  static const DataImage face("b0013");
  return Shows(s, StartButton.x, StartButton.y, face, 0, 0, StartButton.w, StartButton.h) > 0.99;
}

inline bool ShowsPageLabel(const Screen& s, int page) {
  static const DataImage labels("b0017");
  return Shows(s, PageLabel.x, PageLabel.y, labels, 0, 40 * page, 196, 40) > 0.99;
}

inline bool ShowsDialogPicture(const Screen& s, const DataImage& background) {
  if (background.width != 360 || background.height != 360 || s.Empty()) return false;
  int matching = 0;
  int counted = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 360; ++x) {
      if (DialogButton.Holds(Dialog.x + x, Dialog.y + y)) continue;
      ++counted;
      if (s.At(Dialog.x + x, Dialog.y + y) == background.At(x, y)) ++matching;
    }
  return matching > counted * 0.99;
}

inline bool ShowsDialog(const Screen& s, const char* resource) {
  return ShowsDialogPicture(s, DataImage::Resource(resource));
}

// Where a sticker centred on a screen point lies on the page.
inline Point CentredOn(const DataImage& sticker, int screenX, int screenY) {
  return Point{screenX - PageX - sticker.width / 2, screenY - PageY - sticker.height / 2};
}

inline bool ShowsSticker(const Screen& s, const DataImage& sticker, Point onPage) {
  return Shows(s, PageX + onPage.x, PageY + onPage.y, sticker, 0, 0, sticker.width, sticker.height, Magenta) > 0.98;
}

using test_support::PageFile;
using test_support::SavedSticker;

class Album : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display = test_support::XvfbDisplay::Start().release(); }
  static void TearDownTestSuite() {
    delete display;
    display = nullptr;
  }
  void SetUp() override {
    if (!display || !test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("import"))
      GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    person = std::make_unique<e2e::Person>(*display);
  }

  std::unique_ptr<ProgramRun> Start(const ProgramDirectory& directory, std::vector<std::string> environment = {},
                                    const std::string& runtime = {}, std::vector<std::string> arguments = {}) {
    auto run = std::make_unique<ProgramRun>(*display, directory, std::move(environment), runtime, std::move(arguments));
    EXPECT_TRUE(ShowsTitle(person->WaitFor(ShowsTitle))) << "no title screen";
    // Keys go to the window under the pointer: a spot of the frame.
    person->MoveTo(512, 3);
    return run;
  }

  // Waits for the label and the last of the 44 buttons to show.
  Screen StartStickers(int page = 1) {
    static const DataImage lastFace("b0128");
    const Box last = StickerButtonBox(28);
    auto ready = [&](const Screen& screen) {
      return ShowsPageLabel(screen, page) && Shows(screen, last.x, last.y, lastFace, 0, 0, 60, 60) > 0.99;
    };
    person->Key("Return");
    Screen s = person->WaitFor(ready);
    EXPECT_TRUE(ready(s)) << "no sticker screen";
    return s;
  }

  // Takes the sticker of the place from the current sheet and drops it,
  // centred on the screen point.
  void PlaceSticker(int place, int x, int y) {
    Box button = StickerButtonBox(place);
    person->Click(button.CentreX(), button.CentreY());
    Pause(150);
    person->MoveTo(x - 20, y - 20);
    Pause(40);
    person->MoveTo(x, y);
    Pause(60);
    person->Click(x, y);
    Pause(150);
  }

  void Quit(ProgramRun& run) {
    person->Key("q");
    EXPECT_EQ(run.WaitForExit(5000), 0);
  }

  void Keep(const Screen&, const std::string& name) {
    if (const char* folder = std::getenv("GUMLEAF_E2E_SHOTS")) person->Save(std::string(folder) + "/" + name + ".png");
  }

  static inline test_support::XvfbDisplay* display{nullptr};
  std::unique_ptr<e2e::Person> person;
};

}  // namespace album_e2e
