// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen on the SDL driver under Xvfb screens of several sizes: the
// window covers the screen, the 1024 x 768 picture is scaled with its
// proportions kept between black bars, the pointer maps back to picture
// coordinates (and the picture's pointer forwards to the screen), confinement
// follows the change and holds absolute jumps, no display mode is switched,
// and leaving full screen brings the 1024 x 768 window back. Neither switch
// waits for a window manager that is not there (SDL's own call would wait
// 100 ms for the window to move), and SDL knows the new place at once.
//
// Each screen size needs an X server and a window layer of its own, so each
// case must run in its own process (ctest runs every case so).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/win32.h"
#include "tests/platform/backend/sdl_test_helpers.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/xvfb_display.h"

namespace {

using namespace sdl_test;

const char kWhite[] = "255,255,255";
const char kGray[] = "128,128,128";
const char kBlack[] = "0,0,0";

// Well under SDL's 100 ms wait for a window that never moves, above a busy machine's round trips.
constexpr Uint32 kSwitchMs = 50;

std::vector<Seen> seen;
const RECT kSpot{300, 400, 320, 420};
bool spotShown = false;

// The picture: gray, a white band over rows 0..59, a black square at 100..199,
// and once spotShown a black spot at kSpot.
LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back(Seen{message, wParam, lParam});
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{0, 0, 1024, 768}, band{0, 0, 1024, 60}, mark{100, 100, 200, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (spotShown) FillRect(dc, &kSpot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct PointerCase {
  POINT screen;   // where the X pointer goes
  POINT picture;  // what the program must see
};

struct ScreenCase {
  const char* name;
  int width, height;
  RECT view;      // where the picture lies on the screen in full screen
  int bandEnd;    // first screen row below the scaled white band, from the view's top
  POINT spotLast; // the last screen pixel showing picture pixel 319,419
  std::vector<PointerCase> pointer;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

struct Geometry {
  int x{-1}, y{-1}, width{-1}, height{-1};
};

Geometry WindowGeometry(const test_support::XvfbDisplay& display, const std::string& id) {
  Geometry g;
  std::string shell = CommandOutput("DISPLAY=" + display.Name() + " xdotool getwindowgeometry --shell " + id);
  std::sscanf(shell.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &g.x, &g.y, &g.width, &g.height);
  return g;
}

// "WxH" of the X screen, as RandR has it now.
std::string ScreenSize(const test_support::XvfbDisplay& display) {
  return CommandOutput("DISPLAY=" + display.Name() + " xrandr --current | grep -o 'current [0-9]* x [0-9]*'");
}

POINT LastMove() {
  const Seen* move = Last(seen, WM_MOUSEMOVE);
  return move ? POINT{GET_X_LPARAM(move->lParam), GET_Y_LPARAM(move->lParam)} : POINT{-1, -1};
}

// Moves the X pointer and clicks; the move and both buttons must arrive at `expected`.
void ExpectPointerAt(const test_support::XvfbDisplay& display, POINT screen, POINT expected) {
  seen.clear();
  display.Run("xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " click 1");
  PumpUntil([] { return Last(seen, WM_LBUTTONUP) != nullptr; });
  SCOPED_TRACE("screen point " + std::to_string(screen.x) + "," + std::to_string(screen.y));
  POINT move = LastMove();
  EXPECT_EQ(move.x, expected.x);
  EXPECT_EQ(move.y, expected.y);
  for (UINT button : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
    const Seen* click = Last(seen, button);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(GET_X_LPARAM(click->lParam), expected.x);
    EXPECT_EQ(GET_Y_LPARAM(click->lParam), expected.y);
  }
}

// Where the X pointer is.
POINT MouseLocation(const test_support::XvfbDisplay& display) {
  POINT at{-1, -1};
  std::sscanf(CommandOutput("DISPLAY=" + display.Name() + " xdotool getmouselocation").c_str(), "x:%d y:%d", &at.x,
              &at.y);
  return at;
}

// The first screen pixel showing picture pixel `p` of the 1024 x 768 picture in `view`.
POINT ScreenPixelOf(const RECT& view, POINT p) {
  return POINT{view.left + (p.x * (view.right - view.left) + 1023) / 1024,
               view.top + (p.y * (view.bottom - view.top) + 767) / 768};
}

POINT CursorPos() {
  POINT at{-1, -1};
  GetCursorPos(&at);
  return at;
}

bool CursorAt(POINT expected) {
  POINT at = CursorPos();
  return at.x == expected.x && at.y == expected.y;
}

class SdlFullscreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SdlFullscreen, ScalesWithBarsMapsThePointerAndComesBack) {
  static bool used = false;
  if (used) GTEST_SKIP() << "one screen size per process: run each case on its own";
  used = true;
  if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("convert"))
    GTEST_SKIP() << "xdotool or imagemagick missing";
  const ScreenCase& c = GetParam();
  auto display = test_support::XvfbDisplay::Start(c.width, c.height);
  if (!display) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(platform::backend::SelectDriver("sdl"));
  platform::backend::Driver& driver = platform::backend::CurrentDriver();

  WNDCLASSEXA wcx{};
  wcx.cbSize = 48;
  wcx.lpfnWndProc = PictureProc;
  wcx.lpszClassName = "FullscreenTestPicture";
  ASSERT_NE(RegisterClassExA(&wcx), 0);
  HWND main = CreateWindowExA(0, "FullscreenTestPicture", "Gumleaf full screen test", WS_POPUP, 0, 0, 1024, 768,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  ShowCursor(FALSE);  // keeps the pointer out of the screenshots
  PumpFor(300);
  std::string id = WindowIdByName(*display, "Gumleaf full screen test");
  ASSERT_FALSE(id.empty()) << "our window is on the X server";
  Geometry windowed = WindowGeometry(*display, id);
  ASSERT_EQ(windowed.width, 1024);
  ASSERT_EQ(windowed.height, 768);
  EXPECT_FALSE(driver.IsFullscreen());

  const std::string screenBefore = ScreenSize(*display);
  Uint32 asked = SDL_GetTicks();
  ASSERT_TRUE(driver.SetFullscreen(true));
  EXPECT_LT(SDL_GetTicks() - asked, kSwitchMs) << "full screen waited for a window manager";
  EXPECT_TRUE(driver.IsFullscreen());
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  SDL_Rect sdlPlace{-1, -1, -1, -1};
  SDL_GetWindowPosition(window, &sdlPlace.x, &sdlPlace.y);
  SDL_GetWindowSize(window, &sdlPlace.w, &sdlPlace.h);
  EXPECT_EQ(sdlPlace.x, 0) << "SDL knows the window's place at once";
  EXPECT_EQ(sdlPlace.y, 0);
  EXPECT_EQ(sdlPlace.w, c.width);
  EXPECT_EQ(sdlPlace.h, c.height);
  EXPECT_EQ(ScreenSize(*display), screenBefore) << "full screen in the desktop's own mode, with no mode switch";
  PumpUntil([&] { return WindowGeometry(*display, id).width == c.width; });
  Geometry full = WindowGeometry(*display, id);
  EXPECT_EQ(full.x, 0);
  EXPECT_EQ(full.y, 0);
  EXPECT_EQ(full.width, c.width);
  EXPECT_EQ(full.height, c.height);
  PumpFor(200);

  const test_support::ScratchDirectory scratch{"sdl-fullscreen"};
  std::string shot = (scratch / (std::string{c.name} + ".png")).string();
  ASSERT_TRUE(display->Screenshot(shot));
  std::printf("full screen: %s\n", shot.c_str());
  const RECT& v = c.view;
  int midX = (v.left + v.right) / 2, midY = (v.top + v.bottom) / 2;
  EXPECT_EQ(PixelAt(shot, v.left, v.top), kWhite) << "the picture's first pixel at the view's corner";
  EXPECT_EQ(PixelAt(shot, v.right - 1, v.bottom - 1), kGray) << "its last pixel at the view's other corner";
  EXPECT_EQ(PixelAt(shot, midX, v.top + c.bandEnd - 1), kWhite) << "the band is scaled";
  EXPECT_EQ(PixelAt(shot, midX, v.top + c.bandEnd), kGray);
  EXPECT_EQ(PixelAt(shot, v.left + (v.right - v.left) * 150 / 1024, v.top + (v.bottom - v.top) * 150 / 768), kBlack);
  if (v.left > 0) {
    EXPECT_EQ(PixelAt(shot, v.left - 1, midY), kBlack) << "bars left and right";
    EXPECT_EQ(PixelAt(shot, v.right, midY), kBlack);
    EXPECT_EQ(PixelAt(shot, 0, 0), kBlack);
  }
  if (v.top > 0) {
    EXPECT_EQ(PixelAt(shot, midX, v.top - 1), kBlack) << "bars above and below";
    EXPECT_EQ(PixelAt(shot, midX, v.bottom), kBlack);
    EXPECT_EQ(PixelAt(shot, c.width - 1, c.height - 1), kBlack);
  }

  // A small change is scaled on its own, into its place.
  spotShown = true;
  InvalidateRect(main, &kSpot, FALSE);
  PumpFor(200);
  std::string spotShot = (scratch / (std::string{c.name} + "_spot.png")).string();
  ASSERT_TRUE(display->Screenshot(spotShot));
  // Its corner is picture pixel 300,400: where the pointer goes to reach that pixel.
  const POINT corner = c.pointer.front().screen;
  EXPECT_EQ(PixelAt(spotShot, corner.x, corner.y), kBlack);
  EXPECT_EQ(PixelAt(spotShot, corner.x - 1, corner.y), kGray);
  EXPECT_EQ(PixelAt(spotShot, corner.x, corner.y - 1), kGray);
  EXPECT_EQ(PixelAt(spotShot, c.spotLast.x, c.spotLast.y), kBlack);
  EXPECT_EQ(PixelAt(spotShot, c.spotLast.x + 1, c.spotLast.y), kGray);
  EXPECT_EQ(PixelAt(spotShot, c.spotLast.x, c.spotLast.y + 1), kGray);
  EXPECT_EQ(PixelAt(spotShot, v.left, v.top), kWhite) << "the rest stays";

  for (const PointerCase& p : c.pointer) ExpectPointerAt(*display, p.screen, p.picture);

  // The program's pointer position goes forward to the screen pixel that shows it.
  SetCursorPos(300, 400);
  PumpFor(100);
  const PointerCase& known = c.pointer.front();
  EXPECT_EQ(MouseLocation(*display).x, known.screen.x);
  EXPECT_EQ(MouseLocation(*display).y, known.screen.y);
  EXPECT_TRUE(CursorAt(POINT{300, 400}));

  // Confinement in picture coordinates, in full screen and after leaving it.
  RECT confine{90, 90, 934, 678};
  ClipCursor(&confine);
  PumpFor(100);
  display->Run("xdotool mousemove_relative -- -2000 -2000");
  PumpUntil([] { return CursorAt(POINT{90, 90}); });
  EXPECT_EQ(CursorPos().x, 90);
  EXPECT_EQ(CursorPos().y, 90);
  // An absolute jump (as a touchscreen or a pen makes) passes pointer
  // barriers: it arrives clamped, and the X pointer is sent after it.
  display->Run("xdotool mousemove " + std::to_string(c.width - 1) + " " + std::to_string(c.height - 1));
  PumpUntil([] { return CursorAt(POINT{933, 677}); });
  EXPECT_EQ(LastMove().x, 933);
  EXPECT_EQ(LastMove().y, 677);
  PumpUntil([&] { return MouseLocation(*display).x == ScreenPixelOf(v, POINT{933, 677}).x; });
  EXPECT_EQ(MouseLocation(*display).x, ScreenPixelOf(v, POINT{933, 677}).x);
  EXPECT_EQ(MouseLocation(*display).y, ScreenPixelOf(v, POINT{933, 677}).y);

  asked = SDL_GetTicks();
  ASSERT_TRUE(driver.SetFullscreen(false));
  EXPECT_LT(SDL_GetTicks() - asked, kSwitchMs) << "leaving full screen waited for a window manager";
  EXPECT_FALSE(driver.IsFullscreen());
  EXPECT_EQ(ScreenSize(*display), screenBefore);
  PumpUntil([&] { return WindowGeometry(*display, id).width == 1024; });
  Geometry back = WindowGeometry(*display, id);
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 768);
  EXPECT_EQ(back.x, windowed.x);
  EXPECT_EQ(back.y, windowed.y);
  display->Run("xdotool mousemove_relative -- 2000 2000");
  PumpUntil([] { return CursorAt(POINT{933, 677}); });
  EXPECT_EQ(CursorPos().x, 933);
  EXPECT_EQ(CursorPos().y, 677);
  ClipCursor(nullptr);
  PumpFor(200);

  std::string windowShot = (scratch / (std::string{c.name} + "_window.png")).string();
  ASSERT_TRUE(display->Screenshot(windowShot));
  std::printf("window again: %s\n", windowShot.c_str());
  EXPECT_EQ(PixelAt(windowShot, back.x, back.y + 59), kWhite) << "unscaled again";
  EXPECT_EQ(PixelAt(windowShot, back.x, back.y + 60), kGray);
  EXPECT_EQ(PixelAt(windowShot, back.x + 1023, back.y + 767), kGray);
  EXPECT_EQ(PixelAt(windowShot, back.x + 100, back.y + 100), kBlack);
  EXPECT_EQ(PixelAt(windowShot, back.x + 99, back.y + 99), kGray);
  ExpectPointerAt(*display, POINT{back.x + 300, back.y + 400}, POINT{300, 400});

  DestroyWindow(main);
  platform::backend::ShutdownDriver();  // before the X server goes
}

// Scale 5/4 with bars above and below; 75/64 with bars at the sides; none.
// The first pointer case is always the first screen pixel showing picture pixel 300,400.
INSTANTIATE_TEST_SUITE_P(
    Screens, SdlFullscreen,
    ::testing::Values(
        ScreenCase{"tall_1280x1024", 1280, 1024, RECT{0, 32, 1280, 992}, 75, {399, 556},
                   {{{375, 532}, {300, 400}},
                    {{399, 556}, {319, 419}},
                    {{0, 32}, {0, 0}},
                    {{1279, 991}, {1023, 767}},
                    {{640, 10}, {512, 0}},
                    {{640, 1010}, {512, 767}}}},
        ScreenCase{"wide_1600x900", 1600, 900, RECT{200, 0, 1400, 900}, 71, {574, 492},
                   {{{552, 469}, {300, 400}},
                    {{574, 492}, {319, 419}},
                    {{200, 0}, {0, 0}},
                    {{1399, 899}, {1023, 767}},
                    {{100, 450}, {0, 384}},
                    {{1500, 450}, {1023, 384}}}},
        ScreenCase{"same_1024x768", 1024, 768, RECT{0, 0, 1024, 768}, 60, {319, 419},
                   {{{300, 400}, {300, 400}}, {{0, 0}, {0, 0}}, {{1023, 767}, {1023, 767}}}}),
    [](const ::testing::TestParamInfo<ScreenCase>& screen) { return std::string(screen.param.name); });

}  // namespace
