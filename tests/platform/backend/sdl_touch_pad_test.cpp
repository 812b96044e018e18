// SPDX-License-Identifier: GPL-3.0-or-later
// Fingers and a game pad through the SDL driver under Xvfb, in full screen
// on a larger screen (the picture scaled between black bars): SDL's finger
// events as an X server with a touchscreen sends them, and a virtual game
// controller; the window must see the mouse messages and keys a child means.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/win32.h"
#include "tests/platform/backend/sdl_test_helpers.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/xvfb_display.h"

namespace {

using namespace sdl_test;

// A 1280 x 1024 screen shows the 1024 x 768 picture at 1280 x 960, 32 rows down.
constexpr int kScreenW = 1280, kScreenH = 1024, kViewTop = 32;

std::vector<Seen> seen;

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back(Seen{message, wParam, lParam});
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{0, 0, 1024, 768};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// What a case expects: a button or key message, and where (mouse messages).
struct Expected {
  UINT message;
  int x;  // or the virtual key
  int y;
};

bool operator==(const Expected& a, const Expected& b) { return a.message == b.message && a.x == b.x && a.y == b.y; }
void PrintTo(const Expected& e, std::ostream* out) {
  *out << std::hex << e.message << std::dec << "(" << e.x << "," << e.y << ")";
}

std::vector<Expected> Presses() {
  std::vector<Expected> presses;
  for (const Seen& s : seen) {
    switch (s.message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP: presses.push_back({s.message, GET_X_LPARAM(s.lParam), GET_Y_LPARAM(s.lParam)}); break;
      case WM_KEYDOWN:
      case WM_KEYUP: presses.push_back({s.message, static_cast<int>(s.wParam), 0}); break;
      default: break;
    }
  }
  return presses;
}

POINT LastMove() {
  const Seen* move = Last(seen, WM_MOUSEMOVE);
  return move ? POINT{GET_X_LPARAM(move->lParam), GET_Y_LPARAM(move->lParam)} : POINT{-1, -1};
}

// A finger at picture pixel `at`, as SDL's X11 driver reports it: the window
// pixel showing it over the window's size less one.
void Finger(Uint32 type, SDL_FingerID finger, POINT at) {
  int windowX = (at.x * kScreenW + 1023) / 1024, windowY = kViewTop + (at.y * 960 + 767) / 768;
  SDL_Event e{};
  e.tfinger.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = finger;
  e.tfinger.x = static_cast<float>(windowX) / (kScreenW - 1);
  e.tfinger.y = static_cast<float>(windowY) / (kScreenH - 1);
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}

void Wait(int ms) { PumpFor(ms); }

struct TouchCase {
  const char* name;
  std::function<void()> play;
  std::vector<Expected> presses;
  POINT lastMove;
};

SDL_Joystick* pad = nullptr;

void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0); }
void Stick(int x, int y) {
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
}

POINT Pointer() {
  POINT at{-1, -1};
  GetCursorPos(&at);
  return at;
}

// The pointer once the X server has reported the pad's last warps: a busy
// server reports them late, and the window's pointer follows the reports.
POINT SettledPointer() {
  POINT last = Pointer();
  for (int still = 0, waited = 0; still < 150 && waited < 3000; waited += 50) {
    PumpFor(50);
    POINT now = Pointer();
    still = now.x == last.x && now.y == last.y ? still + 50 : 0;
    last = now;
  }
  return last;
}

}  // namespace

TEST(SdlTouchAndPad, FingersAndAPadMakeTheMessagesAChildMeans) {
  auto display = test_support::XvfbDisplay::Start(kScreenW, kScreenH);
  if (!display || !test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("convert"))
    GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
  ASSERT_TRUE(platform::backend::SelectDriver("sdl"));
  platform::backend::Driver& driver = platform::backend::CurrentDriver();

  WNDCLASSEXA wcx{};
  wcx.cbSize = 48;
  wcx.lpfnWndProc = PictureProc;
  wcx.lpszClassName = "TouchPadTestPicture";
  ASSERT_NE(RegisterClassExA(&wcx), 0);
  HWND main = CreateWindowExA(0, "TouchPadTestPicture", "Gumleaf touch test", WS_POPUP, 0, 0, 1024, 768, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  ShowCursor(FALSE);  // keeps the pointer out of the screenshot
  PumpFor(300);
  ASSERT_TRUE(driver.SetFullscreen(true));
  std::string id = WindowIdByName(*display, "Gumleaf touch test");
  ASSERT_FALSE(id.empty());
  display->Run("xdotool windowfocus " + id);
  PumpFor(400);

  // Fingers: positions are the picture's pixels, exact through the scaling.
  const test_support::ScratchDirectory scratch{"sdl-touch-pad"};
  std::string ringShot = (scratch / "long_press_ring.png").string();
  const std::vector<TouchCase> touches{
      {"a tap is a left click at the finger",
       [] {
         Finger(SDL_FINGERDOWN, 1, {300, 400});
         Wait(100);
         Finger(SDL_FINGERUP, 1, {300, 400});
       },
       {{WM_LBUTTONDOWN, 300, 400}, {WM_LBUTTONUP, 300, 400}},
       {300, 400}},
      {"a drag holds the left button from the first place to the last",
       [] {
         Finger(SDL_FINGERDOWN, 1, {200, 200});
         Wait(60);
         Finger(SDL_FINGERMOTION, 1, {260, 230});
         Wait(60);
         Finger(SDL_FINGERMOTION, 1, {401, 301});
         Wait(60);
         Finger(SDL_FINGERUP, 1, {401, 301});
       },
       {{WM_LBUTTONDOWN, 200, 200}, {WM_LBUTTONUP, 401, 301}},
       {401, 301}},
      {"a long press, trembling a little, is a right click where it began (the tremble moves nothing), with a ring "
       "while it counts",
       [&] {
         Finger(SDL_FINGERDOWN, 1, {500, 300});
         Wait(150);
         Finger(SDL_FINGERMOTION, 1, {504, 297});
         Wait(300);
         display->Screenshot(ringShot);
         Wait(600);
         Finger(SDL_FINGERUP, 1, {504, 297});
       },
       {{WM_RBUTTONDOWN, 500, 300}, {WM_RBUTTONUP, 500, 300}},
       {500, 300}},
      {"a long press that moves away is a drag",
       [] {
         Finger(SDL_FINGERDOWN, 1, {500, 300});
         Wait(200);
         Finger(SDL_FINGERMOTION, 1, {540, 300});
         Wait(800);
         Finger(SDL_FINGERUP, 1, {540, 300});
       },
       {{WM_LBUTTONDOWN, 500, 300}, {WM_LBUTTONUP, 540, 300}},
       {540, 300}},
      {"a second finger starts no second drag",
       [] {
         Finger(SDL_FINGERDOWN, 1, {300, 300});
         Wait(50);
         Finger(SDL_FINGERDOWN, 2, {700, 500});
         Wait(50);
         Finger(SDL_FINGERMOTION, 2, {750, 550});
         Finger(SDL_FINGERMOTION, 1, {350, 320});
         Wait(50);
         Finger(SDL_FINGERUP, 2, {750, 550});
         Finger(SDL_FINGERUP, 1, {350, 320});
       },
       {{WM_LBUTTONDOWN, 300, 300}, {WM_LBUTTONUP, 350, 320}},
       {350, 320}},
      {"a drag stops at the edge of a confinement, as the mouse does",
       [] {
         RECT page{200, 200, 600, 500};
         ClipCursor(&page);
         Finger(SDL_FINGERDOWN, 1, {300, 300});
         Wait(50);
         Finger(SDL_FINGERMOTION, 1, {900, 700});
         Wait(50);
         Finger(SDL_FINGERUP, 1, {900, 700});
         Wait(400);
         ClipCursor(nullptr);
       },
       {{WM_LBUTTONDOWN, 300, 300}, {WM_LBUTTONUP, 599, 499}},
       {599, 499}},
  };
  for (const TouchCase& c : touches) {
    SCOPED_TRACE(c.name);
    seen.clear();
    c.play();
    PumpUntil([&] { return Presses().size() >= c.presses.size(); });
    EXPECT_EQ(Presses(), c.presses);
    POINT last = LastMove();
    EXPECT_EQ(last.x, c.lastMove.x);
    EXPECT_EQ(last.y, c.lastMove.y);
  }
  // The ring around picture pixel 500,300 (screen 625,407): white where it
  // has counted (its top), the picture darkened where it has not, the
  // picture itself inside; and gone once the press is over.
  std::printf("long press ring: %s\n", ringShot.c_str());
  EXPECT_EQ(PixelAt(ringShot, 625, 407 - 25), "255,255,255") << "counted: the ring's top";
  EXPECT_EQ(PixelAt(ringShot, 625 - 25, 407), "64,64,64") << "still to count: its left, shaded";
  EXPECT_EQ(PixelAt(ringShot, 625, 407), "128,128,128") << "the picture in the middle";
  std::string afterShot = (scratch / "after_long_press.png").string();
  ASSERT_TRUE(display->Screenshot(afterShot));
  EXPECT_EQ(PixelAt(afterShot, 625, 407 - 25), "128,128,128") << "the ring went";

  // A virtual game controller, plugged in while the window runs; the test
  // keeps SDL's joysticks up for itself when the driver lets go of them.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Gumleaf test pad";
  int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SetCursorPos(512, 384);
  PumpFor(400);  // the driver hears of the pad at its next pump

  // The stick: right, faster the longer it is held; then the d-pad down.
  seen.clear();
  POINT start = Pointer();
  Stick(32767, 0);
  PumpFor(400);
  POINT early = Pointer();
  PumpFor(400);
  POINT late = Pointer();
  Stick(0, 0);
  SettledPointer();
  EXPECT_GT(early.x - start.x, 40) << "the stick moves the pointer";
  EXPECT_GT(late.x - early.x, early.x - start.x) << "faster after a while";
  EXPECT_EQ(late.y, start.y);
  EXPECT_EQ(LastMove().x, Pointer().x) << "the window saw the moves";
  POINT before = Pointer();
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  PumpFor(300);
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  POINT after = SettledPointer();
  EXPECT_GT(after.y - before.y, 20) << "the d-pad moves it too";
  EXPECT_EQ(after.x, before.x);
  EXPECT_TRUE(Presses().empty());

  // A held drags; B is the right button; the shoulders turn pages; Start is Q.
  seen.clear();
  POINT from = Pointer();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  PumpFor(100);
  Stick(-32767, 0);
  PumpFor(300);
  Stick(0, 0);
  SettledPointer();
  const Seen* dragging = Last(seen, WM_MOUSEMOVE);
  ASSERT_NE(dragging, nullptr);
  EXPECT_TRUE(dragging->wParam & MK_LBUTTON) << "the move is a drag";
  POINT to = Pointer();
  Button(SDL_CONTROLLER_BUTTON_A, false);
  PumpFor(100);
  EXPECT_LT(to.x, from.x);
  for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                     SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_START}) {
    Button(b, true);
    PumpFor(60);
    Button(b, false);
    PumpFor(60);
  }
  PumpUntil([] { return Count(seen, WM_KEYUP) >= 3; });
  EXPECT_EQ(Presses(), (std::vector<Expected>{{WM_LBUTTONDOWN, from.x, from.y},
                                              {WM_LBUTTONUP, to.x, to.y},
                                              {WM_RBUTTONDOWN, to.x, to.y},
                                              {WM_RBUTTONUP, to.x, to.y},
                                              {WM_KEYDOWN, VK_PRIOR, 0},
                                              {WM_KEYUP, VK_PRIOR, 0},
                                              {WM_KEYDOWN, VK_NEXT, 0},
                                              {WM_KEYUP, VK_NEXT, 0},
                                              {WM_KEYDOWN, 'Q', 0},
                                              {WM_KEYUP, 'Q', 0}}));

  // Turned off, the pad does nothing; unplugged, nothing is left held.
  UseGamePads(FALSE);
  seen.clear();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Stick(32767, 32767);
  PumpFor(200);
  EXPECT_TRUE(Presses().empty());
  EXPECT_EQ(Count(seen, WM_MOUSEMOVE), 0);

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  DestroyWindow(main);
  platform::backend::ShutdownDriver();  // before the X server goes
}
