// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keys: what each one posts, on which screen, and the
// 125 ms pressed look of the keyboard's button presses.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/command_ids.h"
#include "app/cursor_mode.h"
#include "app/main_window.h"
#include "screens/sticker_screen.h"
#include "tests/program/app/plain_window.h"

namespace {

// Feeds single key presses straight into a main window handler and checks what each leaves behind:
// the command in the window's queue, the cursor mode and the time the call took. A table row is
// one press on one screen. Commands have to be posted, not sent, because the test drains the queue
// of a plain window after the call. The cursor mode and the sticker screen's current tool are
// shared by the whole program, so the loop resets both before a row runs.
constexpr int None = -1;

struct KeyCase {
  int32_t screenState;
  UINT key;
  int command;  // posted WM_COMMAND id, or None
  CursorMode modeAfter;
  bool pause;  // shown pressed for 125 ms first
};

// The posted commands, taken off the queue.
std::vector<int> PostedCommands(HWND window) {
  std::vector<int> commands;
  MSG message;
  // Takes out every message queued for the window, not only the commands, so that nothing from one
  // row is read in the next. LOWORD leaves the command id and drops the high word.
  while (PeekMessageA(&message, window, 0, 0, PM_REMOVE))
    if (message.message == WM_COMMAND) commands.push_back(static_cast<int>(LOWORD(message.wParam)));
  return commands;
}

TEST(KeyTable, EachKeyOnEachScreen) {
  HWND window = CreatePlainWindow(WS_POPUP, 0, 0, 1024, 768);
  ASSERT_NE(window, nullptr);

  const KeyCase cases[] = {
      {ScreenTitle, VK_RETURN, IDM_START, CursorArrow, false},
      {ScreenTitle, VK_SPACE, IDM_START, CursorArrow, false},
      {ScreenTitle, 'Q', None, CursorArrow, false},
      {ScreenTitle, VK_NEXT, None, CursorArrow, false},
      {ScreenSwitching, VK_RETURN, None, CursorArrow, false},
      {ScreenSwitching, 'Q', None, CursorArrow, false},
      {ScreenStickers, VK_RETURN, None, CursorArrow, false},
      {ScreenStickers, VK_SPACE, None, CursorArrow, false},
      {ScreenStickers, VK_PRIOR, IDM_PAGE_PREV, CursorArrow, true},
      {ScreenStickers, VK_UP, IDM_PAGE_PREV, CursorArrow, true},
      {ScreenStickers, VK_NEXT, IDM_PAGE_NEXT, CursorArrow, true},
      {ScreenStickers, VK_DOWN, IDM_PAGE_NEXT, CursorArrow, true},
      {ScreenStickers, 'C', IDM_CLEAR, CursorArrow, true},
      {ScreenStickers, 'I', IDM_INFO, CursorArrow, true},
      {ScreenStickers, 'P', IDM_PRINT, CursorArrow, true},
      {ScreenStickers, 'Q', IDM_QUIT, CursorArrow, true},
      {ScreenStickers, 'F', IDM_FLIP, CursorFlip, false},
      {ScreenStickers, 'R', IDM_REMOVE, CursorRemove, false},
      {ScreenStickers, 'X', None, CursorArrow, false},
      {ScreenStickers, VK_LEFT, None, CursorArrow, false},
  };
  for (const KeyCase& c : cases) {
    MainWindowHandler handler;
    handler.screenState = c.screenState;
    SetCursorMode(CursorArrow);
    stickerScreen.currentTool = NoControl;
    const auto before = std::chrono::steady_clock::now();
    handler.OnKeyDown(window, c.key);
    const auto took = std::chrono::steady_clock::now() - before;
    // Whole lists are compared, so a command posted twice, or one posted where None is expected,
    // fails as much as a wrong id.
    const std::vector<int> expected = c.command == None ? std::vector<int>{} : std::vector<int>{c.command};
    EXPECT_EQ(PostedCommands(window), expected) << "key " << c.key << " on screen " << c.screenState;
    EXPECT_EQ(cursorMode, c.modeAfter) << "key " << c.key;
    // Tested both ways: a row with pause has to block for at least 125 ms, and a row without it
    // has to return sooner.
    EXPECT_EQ(took >= std::chrono::milliseconds(125), c.pause) << "key " << c.key;
    // A mode key makes its tool current at once; the command follows from the queue.
    if (c.key == 'F' || c.key == 'R') {
      EXPECT_EQ(stickerScreen.currentTool, c.command) << "key " << c.key;
    }
  }
  SetCursorMode(CursorArrow);
  DestroyWindow(window);
}

}  // namespace
