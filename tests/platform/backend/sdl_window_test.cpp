// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL driver under a private Xvfb, driven with xdotool like a person:
// a picture on the screen, the mouse, a click, keys, a focus change, a custom
// cursor and confinement.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/resources/resources.h"
#include "platform/win32.h"
#include "tests/platform/backend/sdl_test_helpers.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/xvfb_display.h"

namespace {

using namespace sdl_test;

// Both window procedures append each message here before they handle it, and the test body pumps
// messages and then reads the logs through Last and Count. mainSeen is emptied before the key
// step, so later counts start from there; pageSeen is never emptied, so its click counts cover the
// window's whole life.
std::vector<Seen> mainSeen, pageSeen;
// Loaded in the test body before the windows exist, because PageProc passes it to SetCursor on
// every WM_SETCURSOR.
HCURSOR crossCursor = nullptr;

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  mainSeen.push_back(Seen{message, wParam, lParam});
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{0, 0, 1024, 768}, band{0, 0, 1024, 60};
    // The order of the two fills matters: the band overlaps the top of the full rectangle, and the
    // screenshot expects white at (20, 20) and 64,64,64 at (20, 300).
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(3)));   // dark gray
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(0)));  // white
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Claims the background as erased; WM_PAINT covers the full 1024 x 768 client area itself.
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  pageSeen.push_back(Seen{message, wParam, lParam});
  if (message == WM_SETCURSOR) {
    // Returning TRUE right after this keeps the message from DefWindowProcA, which could otherwise
    // put another cursor in place of the cross.
    SetCursor(crossCursor);
    return TRUE;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{0, 0, 844, 588};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(0)));
    RECT mark{100, 100, 200, 200};
    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(4)));  // black
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Builds a cursor resource in memory: a 4-byte hot spot, a 40-byte bitmap header, two palette
// entries, then the XOR and AND masks of 32 rows by 4 bytes each, 308 bytes in all. Both lambdas
// write little-endian.
std::vector<unsigned char> CrossCursorResource() {
  std::vector<unsigned char> bytes;
  auto u16 = [&](unsigned v) { bytes.push_back(v & 0xFF); bytes.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
  // The hot spot, x then y; (15, 15) lies where the cross's column and bar meet.
  u16(15); u16(15);
  // The header gives a height of 64 for a 32-row cursor because the two masks are stacked in one
  // bitmap. It has one plane, one bit per pixel and two colours.
  u32(40); u32(32); u32(64); u16(1); u16(1); u32(0); u32(0); u32(0); u32(0); u32(2); u32(0);
  u32(0); u32(0x00FFFFFF);
  for (int row = 0; row < 32; ++row) u32(0);  // XOR: black where AND is 0
  for (int row = 0; row < 32; ++row) {        // AND: a black cross, transparent elsewhere
    int y = 31 - row;                          // rows are bottom-up
    bool bar = y >= 14 && y <= 17;
    // The highest bit is the leftmost pixel, so byte 1 holds x = 8 to 15 and 0xFE clears just x =
    // 15. Rows 14 to 17 are clear across all four bytes, which makes the horizontal bar.
    for (int i = 0; i < 4; ++i) bytes.push_back(bar ? 0x00 : (i == 1 ? 0xFE : 0xFF));  // x = 15 stays black
  }
  return bytes;
}

}  // namespace

TEST(SdlWindow, PictureMouseKeysFocusCursorAndConfinementUnderXvfb) {
  if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("convert"))
    GTEST_SKIP() << "xdotool or imagemagick missing";
  auto display = test_support::XvfbDisplay::Start();
  if (!display) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(platform::backend::SelectDriver("sdl"));

  // Static storage keeps the bytes, and the table pointing into them, valid after the test body
  // returns. The vector must not grow once data() has been taken.
  static std::vector<unsigned char> cursorBytes = CrossCursorResource();
  static const platform::ResourceEntry entries[] = {{"CURSOR", "CrossCursor", cursorBytes.data(), cursorBytes.size()}};
  platform::RegisterResources(entries, 1);
  crossCursor = static_cast<HCURSOR>(LoadImageA(nullptr, "CrossCursor", IMAGE_CURSOR, 0, 0, 0));
  ASSERT_NE(crossCursor, nullptr);

  WNDCLASSEXA wcx{};
  wcx.cbSize = 48;
  wcx.lpfnWndProc = MainProc;
  wcx.lpszClassName = "SdlTestMain";
  ASSERT_NE(RegisterClassExA(&wcx), 0);
  wcx.lpfnWndProc = PageProc;
  wcx.lpszClassName = "SdlTestPage";
  ASSERT_NE(RegisterClassExA(&wcx), 0);
  HWND main = CreateWindowExA(0, "SdlTestMain", "Gumleaf layer test", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  // The page starts at (90, 90), so its client coordinates are the screen's less 90, and it ends
  // at 90 + 844 = 934 and 90 + 588 = 678, the rectangle used for the confinement below. For a
  // child window the menu argument is its identifier.
  HWND page = CreateWindowExA(0, "SdlTestPage", nullptr, WS_CHILD | WS_VISIBLE, 90, 90, 844, 588, main,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  PumpFor(400);

  std::string windowId = WindowIdByName(*display, "Gumleaf layer test");
  ASSERT_FALSE(windowId.empty()) << "our window is on the X server";
  display->Run("xdotool windowfocus " + windowId);
  PumpFor(200);

  // Move over the page and click.
  display->Run("xdotool mousemove 300 400");
  // Waits for x = 300 - 90 = 210 and not for just any move, since an earlier pointer position may
  // already have left one in the log.
  PumpUntil([] {
    const Seen* m = Last(pageSeen, WM_MOUSEMOVE);
    return m && GET_X_LPARAM(m->lParam) == 210;
  });
  const Seen* move = Last(pageSeen, WM_MOUSEMOVE);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(GET_X_LPARAM(move->lParam), 210);
  EXPECT_EQ(GET_Y_LPARAM(move->lParam), 310);
  EXPECT_EQ(GetCursor(), crossCursor) << "the page set its cursor in WM_SETCURSOR";
  display->Run("xdotool click 1");
  // The release follows the press, so once it is logged both counts can be checked.
  PumpUntil([] { return Count(pageSeen, WM_LBUTTONUP) > 0; });
  EXPECT_EQ(Count(pageSeen, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(pageSeen, WM_LBUTTONUP), 1);

  // Keys reach the focus window.
  SetFocus(main);
  // Emptied after SetFocus so that the key counts below start at zero.
  mainSeen.clear();
  display->Run("xdotool key --window " + windowId + " c Next");
  PumpUntil([] { return Count(mainSeen, WM_KEYUP) >= 2; });
  std::vector<WPARAM> keys;
  for (const Seen& s : mainSeen)
    if (s.message == WM_KEYDOWN) keys.push_back(s.wParam);
  // WM_KEYDOWN carries virtual keys, so an unshifted c arrives as 'C', and X's Next is VK_NEXT.
  // Page down has no character, hence a single WM_CHAR for two keys.
  EXPECT_EQ(keys, (std::vector<WPARAM>{'C', VK_NEXT}));
  EXPECT_EQ(Count(mainSeen, WM_CHAR), 1);

  // Confinement stops relative moves at the page's edge.
  RECT confine{90, 90, 934, 678};
  ClipCursor(&confine);
  PumpFor(100);
  // From (300, 400) this would lead to (-100, 0), beyond the left and top edges, so both axes must
  // stop at 90. The bare -- keeps xdotool from taking the negative numbers for options.
  display->Run("xdotool mousemove_relative -- -400 -400");
  PumpUntil([] {
    POINT at;
    GetCursorPos(&at);
    return at.x == 90 && at.y == 90;
  });
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 90);
  EXPECT_EQ(p.y, 90);

  // The screenshot shows the picture and the custom cursor.
  const test_support::ScratchDirectory scratch{"sdl-window"};
  std::string shot = (scratch / "sdl_window_test.png").string();
  ASSERT_TRUE(display->Screenshot(shot));
  std::printf("screenshot: %s\n", shot.c_str());
  // With the pointer at (90, 90) and the hot spot at 15, the cursor covers 75 to 106 both ways,
  // clear of the four pixels read here.
  EXPECT_EQ(PixelAt(shot, 20, 20), "255,255,255");   // white band of the main window
  EXPECT_EQ(PixelAt(shot, 20, 300), "64,64,64");     // dark gray main window
  EXPECT_EQ(PixelAt(shot, 500, 500), "255,255,255");  // the page
  EXPECT_EQ(PixelAt(shot, 250, 250), "0,0,0");       // its black mark at 100..199 + 90

  // A confinement away from the pointer brings the X pointer into it.
  RECT away{400, 400, 500, 500};
  ClipCursor(&away);
  PumpFor(100);
  // Asks the X server instead of GetCursorPos, so the real pointer must have moved. From (90, 90)
  // the nearest point of the rectangle is its corner (400, 400).
  EXPECT_EQ(CommandOutput("DISPLAY=" + display->Name() + " xdotool getmouselocation | cut -d' ' -f1-2"), "x:400 y:400");
  ClipCursor(nullptr);

  // Focus to another X window and back: the application is deactivated and activated.
  if (test_support::ProgramInstalled("xlogo")) {
    std::string pidFile = (scratch / "xlogo.pid").string();
    // The shell stores the background process's id for the kill below, and the pause gives xlogo
    // time to open its window before the search.
    display->Run("xlogo -geometry 100x100+900+600 >/dev/null 2>&1 & echo $! > '" + pidFile + "'; sleep 0.5; "
                 "xdotool windowfocus $(xdotool search --class xlogo | head -1)");
    // mainSeen was emptied after the window first took the focus, so the message awaited here is
    // the loss of it.
    PumpUntil([] { return Last(mainSeen, WM_ACTIVATEAPP) != nullptr; });
    const Seen* lost = Last(mainSeen, WM_ACTIVATEAPP);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->wParam, static_cast<WPARAM>(FALSE));
    display->Run("xdotool windowfocus " + windowId);
    // Last cannot return null here: the assertion above found a WM_ACTIVATEAPP, and the log only
    // grows from there.
    PumpUntil([] { return Last(mainSeen, WM_ACTIVATEAPP)->wParam == TRUE; });
    EXPECT_EQ(Last(mainSeen, WM_ACTIVATEAPP)->wParam, static_cast<WPARAM>(TRUE));
    display->Run("kill $(cat '" + pidFile + "') 2>/dev/null; true");
  }
  // Destroying the main window takes its child page along, so no window uses the cursor when it is
  // destroyed next.
  DestroyWindow(main);
  DestroyCursor(crossCursor);
  platform::backend::ShutdownDriver();  // before the X server goes
  (void)page;
}
