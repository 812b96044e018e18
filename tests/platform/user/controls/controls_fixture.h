// SPDX-License-Identifier: GPL-3.0-or-later
// A main window with recorded owner-draw notifications, on the headless driver.
#pragma once

#include <vector>

#include "tests/support/layer_fixture.h"

namespace controls_test {

// One WM_DRAWITEM as the parent saw it during the call.
struct Drawn {
  UINT action;
  UINT state;
  bool operator==(const Drawn&) const = default;
};

inline constexpr UINT S = ODS_SELECTED;
inline constexpr UINT F = ODS_FOCUS;

// Keeps what the main window is told by its controls: drawings, commands and the last full draw
// item. Tests clear drawn between steps to look at one action at a time.
class ControlsTest : public layer_test::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    main = CreateMain();
    ASSERT_NE(main, nullptr);
    // Installed after CreateMain, so messages sent during creation don't reach it. It captures
    // this, so it must not outlive the fixture.
    layer_test::handlers[main] = [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) -> LRESULT {
      if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        drawn.push_back({item->itemAction, item->itemState});
        // The structure is valid only during the message, so it is copied.
        lastItem = *item;
        handled = true;
        return TRUE;
      }
      // Only recorded: handled stays as it was.
      if (message == WM_COMMAND) commands.push_back(wParam);
      return 0;
    };
    Pump();
  }
  // A test may have destroyed the window already. The handlers are cleared last, because
  // destroying and pumping can still call them.
  void TearDown() override {
    if (IsWindow(main)) DestroyWindow(main);
    Pump();
    layer_test::handlers.clear();
  }

  HWND CreateButton(int x = 100, int y = 100, int w = 60, int h = 60, int id = 1017,
                    DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, const char* cls = "button") {
    // For a child window the menu parameter carries the control's id.
    return CreateWindowExA(0, cls, "", style, x, y, w, h, main, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                           nullptr, nullptr);
  }

  // Clicks at a screen point: move, press, release, each delivered.
  static void Click(int x, int y) {
    platform::headless::MoveMouse(x, y);
    Pump();
    platform::headless::PressButton(platform::backend::MouseButton::Left, true);
    Pump();
    platform::headless::PressButton(platform::backend::MouseButton::Left, false);
    Pump();
  }
  // Unlike Click this doesn't pump; the caller must do so before checking the effect.
  static void Key(UINT vk) {
    platform::headless::PressKey(vk, true);
    platform::headless::PressKey(vk, false);
  }

  HWND main{nullptr};
  std::vector<Drawn> drawn;
  std::vector<WPARAM> commands;
  DRAWITEMSTRUCT lastItem{};
};

}  // namespace controls_test
