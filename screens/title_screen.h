// SPDX-License-Identifier: GPL-3.0-or-later
// The first screen: a tiled pattern, the title picture in the middle and the
// Start button.
#pragma once

#include "graphics/button_group.h"
#include "graphics/cell_section.h"
#include "screens/screen.h"

class TitleScreen : public Screen {
 public:
  TitleScreen();
  ~TitleScreen() override;

  void LoadImages(HWND mainWindow) override;
  void Paint(HDC dc) override;
  void CreateControls(HWND mainWindow) override;
  void DestroyControls() override;
  void DrawControl(const DRAWITEMSTRUCT* item, int32_t id) override;
  int32_t DrawStickerButton(const DRAWITEMSTRUCT* item, int32_t id, int32_t hoverState) override;
  void ClearSelection() override;

 private:
  CCellSection m_titlePicture{};
  CCellSection m_tile{};
};

extern TitleScreen titleScreen;
extern CTitleButtonGroup titleButtons;
extern ButtonLayout TitleLayout[1];
