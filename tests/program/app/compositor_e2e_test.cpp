// SPDX-License-Identifier: GPL-3.0-or-later
// The album on Wayland desktops, as a person there sees and uses it: mutter
// and weston, each at two monitor sizes, and GNOME Shell, the album through
// Xwayland. The
// picture fills the monitor, scaled and letterboxed; a click on a sheet's tab
// and a sticker dropped where page point (500, 400) is shown land there (the
// page file says so, and so does the compositor's own picture of its output);
// the song stops when another window takes the focus and comes back with it;
// a second start brings the album back to the front, and Q or Alt+F4 ends it
// with the page saved.
// SDL's own Wayland driver shows the album and takes a click and a key as
// well, under mutter and weston.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/program/app/active_window_watch.h"
#include "tests/program/app/album_fixture.h"
#include "tests/program/app/timed_recording.h"
#include "tests/support/child_process.h"
#include "tests/support/compositor_session.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace album_e2e;
using Clock = std::chrono::steady_clock;
using test_support::Compositor;
using test_support::CompositorSession;

// Where the album's 1024x768 picture lies on the monitor, scaled to fit whole.
struct Shown {
  Shown(int monitorWidth, int monitorHeight)
      : scale{std::min(monitorWidth / 1024.0, monitorHeight / 768.0)},
        width{static_cast<int>(std::lround(1024 * scale))},
        height{static_cast<int>(std::lround(768 * scale))},
        left{(monitorWidth - width) / 2},
        top{(monitorHeight - height) / 2} {}
  // The monitor pixel that shows the album's pixel.
  int X(double albumX) const { return left + static_cast<int>((albumX + 0.5) * scale); }
  int Y(double albumY) const { return top + static_cast<int>((albumY + 0.5) * scale); }

  double scale;
  int width, height, left, top;
};

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 48) return false;
  return true;
}

// Share of the picture's part, as the album draws it at (atX, atY), that the
// monitor shows where the scaling puts it; sampled every other pixel, a
// filtered edge counting as what either side of it is near.
double ShowsScaled(const Screen& screen, const Shown& shown, int atX, int atY, const DataImage& picture, int x, int y,
                   int w, int h, uint32_t ignore = 0xFFFFFFFF) {
  if (screen.Empty() || picture.width == 0) return 0.0;
  int counted = 0;
  int matching = 0;
  for (int dy = 1; dy < h - 1; dy += 2)
    for (int dx = 1; dx < w - 1; dx += 2) {
      const uint32_t expected = picture.At(x + dx, y + dy);
      if (expected == ignore) continue;
      const int sx = shown.X(atX + dx);
      const int sy = shown.Y(atY + dy);
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) return 0.0;
      ++counted;
      if (Near(screen.At(sx, sy), expected)) ++matching;
    }
  return counted ? static_cast<double>(matching) / counted : 0.0;
}

// Where the album's window lies, shown unscaled (windowed): found by its
// page label.
std::optional<Point> WindowedAlbumAt(const Screen& screen) {
  static const DataImage labels("b0017");
  const int labelY = 40;  // "Page 1"
  for (int y = 0; y + PageLabel.h <= screen.height; ++y)
    for (int x = 0; x + PageLabel.w <= screen.width; ++x) {
      if (screen.At(x + 20, y + 20) != labels.At(20, labelY + 20) ||
          screen.At(x + 100, y + 10) != labels.At(100, labelY + 10))
        continue;
      if (Shows(screen, x, y, labels, 0, labelY, PageLabel.w, PageLabel.h) > 0.95)
        return Point{x - PageLabel.x, y - PageLabel.y};
    }
  return std::nullopt;
}

// Whether everything outside the album's picture is black.
bool Letterboxed(const Screen& screen, const Shown& shown) {
  if (screen.Empty()) return false;
  for (int y = 0; y < screen.height; y += 3)
    for (int x = 0; x < screen.width; x += 3) {
      const bool inside = x >= shown.left && x < shown.left + shown.width && y >= shown.top &&
                          y < shown.top + shown.height;
      if (!inside && !Near(screen.At(x, y), 0)) return false;
    }
  return true;
}

struct Desktop {
  const char* name;
  Compositor compositor;
  int width, height;
  const char* endKeys;  // "q" or "alt+F4": both save the page and end the album
};

void PrintTo(const Desktop& row, std::ostream* out) { *out << row.name; }

// The stickers read back from a page file: number, x, y, depth, flipped each.
std::vector<test_support::SavedSticker> SavedStickers(const std::vector<uint8_t>& file) {
  std::vector<test_support::SavedSticker> stickers;
  auto word = [&](size_t at) {
    return static_cast<int32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t{file[at + 3]} << 24);
  };
  if (file.size() < 4) return stickers;
  size_t at = 4 + static_cast<size_t>(word(0)) + 4;
  for (; at + 20 <= file.size(); at += 20)
    stickers.push_back({word(at), word(at + 4), word(at + 8), word(at + 12), word(at + 16)});
  return stickers;
}

class OnCompositor : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("xmessage") ||
        !test_support::ProgramInstalled("convert"))
      GTEST_SKIP() << "needs xdotool, xmessage and ImageMagick";
    std::string why;
    session = CompositorSession::Start(GetParam().compositor, GetParam().width, GetParam().height, &why);
    ASSERT_TRUE(session) << why;
    person = std::make_unique<e2e::Person>(*session);
    directory.SkipFirstUseHelp();
  }

  Shown shown() const { return Shown{GetParam().width, GetParam().height}; }

  // Another application's window, which takes the focus as it opens.
  std::unique_ptr<test_support::ChildProcess> OpenOtherWindow() const {
    return std::make_unique<test_support::ChildProcess>(
        std::vector<std::string>{"xmessage", "-geometry", "300x200+100+100", "another"}, session->Environment());
  }

  // The song heard again soon after the album had the focus back.
  void SongBackSoon(e2e::TimedRecording& song, Clock::time_point entered, const char* after) const {
    const std::optional<Clock::time_point> heard = song.HeardAfter(entered, std::chrono::seconds(3));
    ASSERT_TRUE(heard) << "the song did not come back after " << after;
    const long long cameBackAfter = std::chrono::duration_cast<std::chrono::milliseconds>(*heard - entered).count();
    EXPECT_LE(cameBackAfter, 300) << "the song came back late after " << after;
    std::printf("%s: song back %lld ms after %s\n", GetParam().name, cameBackAfter, after);
  }

  double TitleShare(const Screen& s) const {
    static const DataImage face("b0013");
    return ShowsScaled(s, shown(), StartButton.x, StartButton.y, face, 0, 0, StartButton.w, StartButton.h);
  }
  bool ShowsTitleScaled(const Screen& s) const { return TitleShare(s) > 0.75; }
  bool ShowsStickersScaled(const Screen& s) const {
    static const DataImage lastFace("b0128");
    const Box last = StickerButtonBox(28);
    return ShowsScaled(s, shown(), last.x, last.y, lastFace, 0, 0, 60, 60) > 0.75;
  }

  // The sheet's sticker faces on their buttons, a few places round the page.
  bool ShowsSheetScaled(const Screen& s, int sheet) const {
    for (int place : {1, 10, 19, 28}) {
      char name[8];
      std::snprintf(name, sizeof name, "b%02d%02d", sheet, place);
      const Box box = StickerButtonBox(place);
      if (ShowsScaled(s, shown(), box.x, box.y, DataImage(name), 0, 0, box.w, box.h) <= 0.75) return false;
    }
    return true;
  }

  void ClickShown(int albumX, int albumY) {
    person->MoveTo(shown().X(albumX) - 15, shown().Y(albumY) - 15);
    Pause(40);
    person->Click(shown().X(albumX), shown().Y(albumY));
    std::printf("%s: click at album (%d,%d) given at monitor (%d,%d)\n", GetParam().name, albumX, albumY,
                shown().X(albumX), shown().Y(albumY));
  }

  // Sheet 3's first sticker, dropped where page point (500, 400) is shown;
  // then the pointer goes off the page for a clear look.
  void DropSheetThreesFirstStickerAt500x400() {
    ClickShown(TabBox(3).CentreX(), TabBox(3).CentreY());
    Pause(300);
    ClickShown(StickerButtonBox(1).CentreX(), StickerButtonBox(1).CentreY());
    Pause(200);
    ClickShown(500, 400);
    Pause(200);
    person->MoveTo(shown().X(512), shown().Y(82));
  }

  void Keep(const Screen&, const std::string& what) {
    if (const char* folder = std::getenv("GUMLEAF_E2E_SHOTS"))
      session->Screenshot(std::string(folder) + "/" + GetParam().name + "-" + what + ".png");
  }

  std::unique_ptr<CompositorSession> session;
  std::unique_ptr<e2e::Person> person;
  ProgramDirectory directory;
};

using ThroughXwayland = OnCompositor;
using ThroughWayland = OnCompositor;

TEST_P(ThroughXwayland, FillsTheMonitorLetterboxedEveryClickLandsAndTheSongFollowsTheFocus) {
  e2e::TimedRecording song(directory.File("audio.pipe"));
  const test_support::ScratchDirectory runtime{"run"};  // the two starts meet there
  ProgramRun album(*session, directory, song.Environment(), runtime.Path().string());
  Screen title = person->WaitFor([&](const Screen& s) { return ShowsTitleScaled(s); }, 15000);
  Keep(title, "title");
  ASSERT_TRUE(ShowsTitleScaled(title)) << "no title screen where the scaling puts it (" << TitleShare(title)
                                       << " of the start button); see " << session->Log();
  EXPECT_TRUE(Letterboxed(title, shown())) << "the picture does not fill the monitor letterboxed";
  EXPECT_TRUE(song.HeardAfter(Clock::now() - std::chrono::seconds(15), std::chrono::seconds(5)))
      << "the song never started";

  // The compositor's own keyboard; a failure here still lets the clicks be tried.
  person->Key("Return");
  Screen stickers = person->WaitFor([&](const Screen& s) { return ShowsStickersScaled(s); });
  if (!ShowsStickersScaled(stickers)) {
    ADD_FAILURE() << "Return through the compositor did not reach the album";
    session->Run("xdotool key Return");
    stickers = person->WaitFor([&](const Screen& s) { return ShowsStickersScaled(s); });
  }
  ASSERT_TRUE(ShowsStickersScaled(stickers)) << "no sticker screen";

  const DataImage sticker("s0301");
  DropSheetThreesFirstStickerAt500x400();
  const Point onPage = CentredOn(sticker, 500, 400);
  auto placed = [&](const Screen& s) {
    return ShowsScaled(s, shown(), PageX + onPage.x, PageY + onPage.y, sticker, 0, 0, sticker.width,
                       sticker.height, Magenta) > 0.75;
  };
  Screen after = person->WaitFor(placed);
  Keep(after, "placed");
  EXPECT_TRUE(placed(after)) << "the sticker is not shown where it was dropped";
  EXPECT_TRUE(Letterboxed(after, shown()));

  // Another application's window takes the focus.
  const std::string albumWindow = session->Output("xdotool search --name '^Gumleaf 5$' | head -1");
  ASSERT_FALSE(albumWindow.empty());
  e2e::ActiveWindowWatch focus(*session);
  Pause(300);
  auto other = OpenOtherWindow();
  {
    const std::optional<Clock::time_point> left = focus.Left(albumWindow, Clock::now(), std::chrono::seconds(5));
    ASSERT_TRUE(left) << "the new window did not take the focus";
    for (auto end = *left + std::chrono::seconds(2); Clock::now() < end; Pause(20))
      if (Clock::now() > *left + std::chrono::milliseconds(260) &&
          song.QuietBetween(Clock::now() - std::chrono::milliseconds(200), Clock::now()))
        break;
    const std::optional<Clock::time_point> lastHeard = song.LastHeardBetween(*left, Clock::now());
    const long long stoppedAfter =
        lastHeard ? std::chrono::duration_cast<std::chrono::milliseconds>(*lastHeard - *left).count() : 0;
    EXPECT_LE(stoppedAfter, 60) << "the song went on after the focus left";
    std::printf("%s: song stopped %lld ms after the focus left\n", GetParam().name, stoppedAfter);
  }
  // The other window closed; unless the compositor gives the album the focus
  // back by itself, a person picks it in the task bar (the album minimised
  // itself when it was left, where the compositor lets it) or clicks on it.
  Clock::time_point back = Clock::now();
  other.reset();
  if (!focus.Entered(albumWindow, back, std::chrono::milliseconds(300)))
    session->Run("xdotool windowactivate " + albumWindow);
  if (!focus.Entered(albumWindow, back, std::chrono::milliseconds(300))) person->Click(shown().X(512), shown().Y(82));
  std::optional<Clock::time_point> entered = focus.Entered(albumWindow, back, std::chrono::seconds(2));
  ASSERT_TRUE(entered) << "the album did not get the focus back";
  SongBackSoon(song, *entered, "the focus returned");

  // Left once more, then started a second time: the first album comes to the
  // front, full screen again, and the second ends at once. Weston's X window
  // manager takes no activation request (it names _NET_ACTIVE_WINDOW, but
  // only clicks activate there) and minimises no X window: a person clicks
  // the album where it is seen, small beside the other window, on its broom,
  // and that click only brings it back.
  other = OpenOtherWindow();
  ASSERT_TRUE(focus.Left(albumWindow, Clock::now(), std::chrono::seconds(5))) << "the new window did not take the focus";
  Pause(500);
  back = Clock::now();
  {
    ProgramDirectory secondDirectory;
    ProgramRun second(*session, secondDirectory, {}, runtime.Path().string());
    EXPECT_EQ(second.WaitForExit(5000), 0) << "the second start did not end at once";
  }
  if (GetParam().compositor == Compositor::Weston) {
    const std::optional<Point> window = WindowedAlbumAt(person->Look());
    ASSERT_TRUE(window) << "the album left for the other window is nowhere to be seen";
    const Box clear = BoxOf(ToolPlaces[IDM_CLEAR - IDM_QUIT]);
    person->Click(window->x + clear.CentreX(), window->y + clear.CentreY());
  }
  entered = focus.Entered(albumWindow, back, std::chrono::seconds(3));
  ASSERT_TRUE(entered) << "a second start did not bring the album to the front";
  SongBackSoon(song, *entered, GetParam().compositor == Compositor::Weston ? "the click" : "the second start");
  // The page and the buttons around it are painted one after the other.
  Screen front = person->WaitFor([&](const Screen& s) { return placed(s) && ShowsSheetScaled(s, 3); });
  Keep(front, "second-start");
  EXPECT_TRUE(placed(front) && Letterboxed(front, shown())) << "the album came back, but not full screen as it was";
  EXPECT_TRUE(ShowsSheetScaled(front, 3)) << "the album came back, but not with the sheet it was left with";

  person->Key(GetParam().endKeys);
  if (album.WaitForExit(5000) < 0) {
    ADD_FAILURE() << GetParam().endKeys << " through the compositor did not reach the album";
    session->Run(std::string("xdotool key ") + GetParam().endKeys);
  }
  EXPECT_EQ(album.WaitForExit(5000), 0);
  const std::vector<test_support::SavedSticker> saved = SavedStickers(directory.Read("save5/page01.sav"));
  ASSERT_EQ(saved.size(), 1u) << "the page file holds no sticker or more than one";
  std::printf("%s: page file sticker %d at (%d,%d), expected 56 at (%d,%d)\n", GetParam().name, saved[0].number,
              saved[0].x, saved[0].y, onPage.x, onPage.y);
  EXPECT_EQ(saved[0].number, 56) << "not the first sticker of sheet 3: the tab or the button was missed";
  EXPECT_LE(std::abs(saved[0].x - onPage.x), 1);
  EXPECT_LE(std::abs(saved[0].y - onPage.y), 1);
}

// SDL's Wayland driver, the only way the album has to the compositor: a
// child's round, each step where it is shown. The first key is the first the
// remote desktop's new keyboard sends.
TEST_P(ThroughWayland, AChildTakesPlacesMovesAndTurnsPagesWhereTheyAreShown) {
  ProgramRun album(*session, directory, session->WaylandOnlyEnvironment());
  // The compositor may show a first frame before the window is full screen.
  Screen title =
      person->WaitFor([&](const Screen& s) { return ShowsTitleScaled(s) && Letterboxed(s, shown()); }, 15000);
  Keep(title, "title");
  ASSERT_TRUE(ShowsTitleScaled(title)) << "no title screen where the scaling puts it; see " << session->Log();
  EXPECT_TRUE(Letterboxed(title, shown()));
  ClickShown(StartButton.CentreX(), StartButton.CentreY());
  ASSERT_TRUE(ShowsStickersScaled(person->WaitFor([&](const Screen& s) { return ShowsStickersScaled(s); })))
      << "the click on the start button did not land";

  const DataImage sticker("s0301");
  DropSheetThreesFirstStickerAt500x400();
  auto showsAt = [&](int x, int y) {
    const Point onPage = CentredOn(sticker, x, y);
    return [&, onPage](const Screen& s) {
      return ShowsScaled(s, shown(), PageX + onPage.x, PageY + onPage.y, sticker, 0, 0, sticker.width,
                         sticker.height, Magenta) > 0.75;
    };
  };
  EXPECT_TRUE(showsAt(500, 400)(person->WaitFor(showsAt(500, 400)))) << "the sticker is not shown where it was dropped";

  // Picked up, carried with the button held, and let go where (650, 300) is shown.
  person->MoveTo(shown().X(500), shown().Y(400));
  Pause(60);
  person->Press();
  Pause(80);
  for (const auto& [x, y] : {std::pair{550, 370}, {600, 330}, {650, 300}}) {
    person->MoveTo(shown().X(x), shown().Y(y));
    Pause(50);
  }
  person->Release();
  Pause(200);
  person->MoveTo(shown().X(512), shown().Y(82));
  Screen moved = person->WaitFor(showsAt(650, 300));
  Keep(moved, "moved");
  EXPECT_TRUE(showsAt(650, 300)(moved)) << "the sticker did not follow the pointer to where it was let go";

  // The next page by its arrow, and back by the keyboard.
  auto showsPage = [&](int page) {
    return [&, page](const Screen& s) {
      static const DataImage labels("b0017");
      return ShowsScaled(s, shown(), PageLabel.x, PageLabel.y, labels, 0, 40 * page, 196, 40) > 0.9;
    };
  };
  const Box next = StickerScreenButtons()[7];
  ClickShown(next.CentreX(), next.CentreY());
  Screen second = person->WaitFor(showsPage(2));
  Keep(second, "page2");
  EXPECT_TRUE(showsPage(2)(second)) << "the click on the next page's arrow did not land";
  person->Key("Prior");
  Screen first = person->WaitFor([&](const Screen& s) { return showsPage(1)(s) && showsAt(650, 300)(s); });
  EXPECT_TRUE(showsPage(1)(first) && showsAt(650, 300)(first)) << "the first key did not turn the page back";

  person->Key("q");
  EXPECT_EQ(album.WaitForExit(5000), 0);
  const std::vector<test_support::SavedSticker> saved = SavedStickers(directory.Read("save5/page01.sav"));
  ASSERT_EQ(saved.size(), 1u) << "the page file holds no sticker or more than one";
  const Point expected = CentredOn(sticker, 650, 300);
  std::printf("%s: page file sticker %d at (%d,%d), expected 56 at (%d,%d)\n", GetParam().name, saved[0].number,
              saved[0].x, saved[0].y, expected.x, expected.y);
  EXPECT_EQ(saved[0].number, 56) << "not the first sticker of sheet 3: the tab or the button was missed";
  EXPECT_LE(std::abs(saved[0].x - expected.x), 1);
  EXPECT_LE(std::abs(saved[0].y - expected.y), 1);
}

INSTANTIATE_TEST_SUITE_P(Compositors, ThroughXwayland,
                         ::testing::Values(Desktop{"mutter_1280x1024", Compositor::Mutter, 1280, 1024, "q"},
                                           Desktop{"mutter_1920x1080", Compositor::Mutter, 1920, 1080, "alt+F4"},
                                           Desktop{"gnome_shell_1920x1080", Compositor::GnomeShell, 1920, 1080, "alt+F4"},
                                           Desktop{"weston_1280x1024", Compositor::Weston, 1280, 1024, "alt+F4"},
                                           Desktop{"weston_1920x1080", Compositor::Weston, 1920, 1080, "q"}),
                         [](const auto& instance) { return std::string(instance.param.name); });
INSTANTIATE_TEST_SUITE_P(Compositors, ThroughWayland,
                         ::testing::Values(Desktop{"mutter_1920x1080", Compositor::Mutter, 1920, 1080, "q"},
                                           Desktop{"weston_1280x1024", Compositor::Weston, 1280, 1024, "q"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
