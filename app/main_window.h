// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's message handling: painting and button drawing through the
// current screen, the keys, the commands, and the switch from the title
// screen to the sticker screen.
#pragma once

#include <cstdint>

#include "platform/win32.h"

enum ScreenStateValue : int32_t {
  ScreenTitle = 0,
  ScreenSwitching = 1,
  ScreenStickers = 2,
};

class MainWindowHandler {
 public:
  int OnCreate(HWND window, const CREATESTRUCTA* creation);
  void OnPaint(HWND window);
  void OnClose(HWND window);
  void OnEndSession();
  void OnDrawItem(int32_t id, const DRAWITEMSTRUCT* item);
  void OnKeyDown(HWND window, UINT virtualKey);
  // 1 when the command was handled; 0 for IDM_QUIT and unknown ids.
  int OnCommand(HWND window, int32_t id);

  int32_t screenState{ScreenTitle};

 private:
  int OnStickerCommand(HWND window, int32_t id);
  int OnTabCommand(HWND window, int32_t id);
  int OnToolCommand(HWND window, int32_t id, int32_t& helpFlag, const char* helpDialog, int32_t cursor);
};

extern MainWindowHandler mainWindowHandler;
extern int32_t appActive;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
