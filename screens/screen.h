// SPDX-License-Identifier: GPL-3.0-or-later
// A screen of the main window: it paints the whole 1024 x 768 surface and
// owner-draws its buttons. The title screen and the sticker screen are the two.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class Screen {
 public:
  virtual ~Screen() = default;
  virtual void LoadImages(HWND mainWindow) = 0;
  virtual void Paint(HDC dc) = 0;
  virtual void CreateControls(HWND mainWindow) = 0;
  virtual void DestroyControls() = 0;
  virtual void DrawControl(const DRAWITEMSTRUCT* item, int32_t id) = 0;
  virtual int32_t DrawStickerButton(const DRAWITEMSTRUCT* item, int32_t id, int32_t hoverState) = 0;
  virtual void ClearSelection() = 0;
};

// Null until the main window is created, then the title screen, and from the
// Start command on the sticker screen.
extern Screen* currentScreen;
