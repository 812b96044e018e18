// SPDX-License-Identifier: GPL-3.0-or-later
// A message box that comes before any window of the program has the display
// to itself, in a window of its own size; the program's window grows that
// into the whole screen. One flow in one process: the screen is opened once.
#include "tests/support/layer_fixture.h"

namespace headless = platform::headless;
using platform::backend::MouseButton;

namespace {

class BoxAloneTest : public layer_test::LayerTest {};

TEST_F(BoxAloneTest, BoxFirstThenTheWindowGrowsTheScreen) {
  RECT box{}, ok{};
  SIZE sizeDuringBox{};
  std::string titleDuringBox;
  uint32_t corner = 0, beyondCorner = 0;
  int answer = 0;
  // As at start-up: the box comes from WM_CREATE, owned by the window that is not shown yet.
  layer_test::creationHandler = [&](HWND hwnd, UINT message, WPARAM, LPARAM, bool&) -> LRESULT {
    if (message == WM_CREATE) {
      layer_test::handlers[hwnd] = [&](HWND, UINT m, WPARAM, LPARAM l, bool&) -> LRESULT {
        if (m != WM_ENTERIDLE || sizeDuringBox.cx) return 0;
        HWND shown = reinterpret_cast<HWND>(l);
        GetWindowRect(shown, &box);
        GetWindowRect(GetDlgItem(shown, IDOK), &ok);
        sizeDuringBox = headless::ScreenSize();
        titleDuringBox = headless::ScreenTitle();
        corner = headless::PresentedPixel(0, 0);
        beyondCorner = headless::PresentedPixel(box.right - box.left, 0);
        // The display's own coordinates: the OK button's place inside the box.
        headless::MoveMouse(ok.left - box.left + 5, ok.top - box.top + 5);
        headless::PressButton(MouseButton::Left, true);
        headless::PressButton(MouseButton::Left, false);
        // Left over once the click has closed the box; Cancel if the click missed.
        headless::PressKey(VK_ESCAPE, true);
        headless::PressKey(VK_ESCAPE, false);
        return 0;
      };
      answer = MessageBoxA(hwnd, "A file (/tmp/g5/data5/s0101.dat) needed for Gumleaf is missing.", "Error",
                           MB_ICONWARNING | MB_OKCANCEL);
    }
    return 0;
  };
  HWND main = CreateMain();
  layer_test::creationHandler = nullptr;
  ASSERT_NE(main, nullptr);

  EXPECT_EQ(answer, IDOK) << "the click on OK, translated from the small display, reached the button";
  EXPECT_GT(box.left, 0);
  EXPECT_EQ(sizeDuringBox.cx, box.right - box.left);
  EXPECT_EQ(sizeDuringBox.cy, box.bottom - box.top);
  EXPECT_EQ(titleDuringBox, "Error");
  EXPECT_EQ(corner, 0x203050u) << "the box's frame at the display's corner";
  EXPECT_EQ(beyondCorner, 0u) << "nothing beyond the display";

  Pump();
  Sleep(0);
  SIZE grown = headless::ScreenSize();
  EXPECT_EQ(grown.cx, 1024);
  EXPECT_EQ(grown.cy, 768);
  EXPECT_EQ(headless::ScreenTitle(), "Main");
  EXPECT_EQ(headless::PresentedPixel(10, 10), 0x808080u);
  EXPECT_EQ(headless::PresentedPixel(1023, 767), 0x808080u);

  // Over the program's window a box leaves the screen as it is.
  SIZE sizeOverWindow{};
  layer_test::handlers[main] = [&](HWND, UINT m, WPARAM, LPARAM, bool&) -> LRESULT {
    if (m == WM_ENTERIDLE) {
      sizeOverWindow = headless::ScreenSize();
      headless::PressKey(VK_RETURN, true);
      headless::PressKey(VK_RETURN, false);
    }
    return 0;
  };
  EXPECT_EQ(MessageBoxA(main, "Over the window.", "Note", MB_OK), IDOK);
  EXPECT_EQ(sizeOverWindow.cx, 1024);
  EXPECT_EQ(headless::ScreenTitle(), "Main");
  DestroyWindow(main);
}

}  // namespace
