// SPDX-License-Identifier: GPL-3.0-or-later
// The working screen: the page framed by four bars with the page label, and
// 44 owner-drawn buttons on the frame (8 tools, 8 sheet tabs, 28 stickers).
// It keeps the selection (sheet, chosen sticker, tool) and decides which face
// each button shows when it is drawn.
#pragma once

#include <array>

#include "graphics/button_group.h"
#include "graphics/cell_section.h"
#include "screens/button_layout.h"
#include "screens/screen.h"
#include "screens/sticker_screen_places.h"

// The three frame pictures: bars, sides, page labels.
class PageFrame {
 public:
  PageFrame();
  void LoadImages(HWND mainWindow);
  void Paint(HDC dc);
  void DrawPageLabel(HDC dc);

 private:
  CCellSection m_bars{};
  CCellSection m_sides{};
  CCellSection m_labels{};
};

class StickerScreen : public Screen {
 public:
  StickerScreen();
  ~StickerScreen() override;

  void LoadImages(HWND mainWindow) override;
  void Paint(HDC dc) override;
  void CreateControls(HWND mainWindow) override;
  void DestroyControls() override;
  void DrawControl(const DRAWITEMSTRUCT* item, int32_t id) override;
  int32_t DrawStickerButton(const DRAWITEMSTRUCT* item, int32_t id, int32_t hoverState) override;
  void ClearSelection() override;

  // Reads all 240 button faces, once.
  void InitButtonImages(HWND mainWindow);
  void DeselectSticker();
  void SetCurrentTool(int32_t tool);
  // The keyboard's way of pressing a tool button: shown pressed for 125 ms.
  void PressButton(HWND mainWindow, int32_t id);
  // Makes the tool current at once and posts its command.
  void PressModeButton(HWND mainWindow, int32_t id);
  void DrawPageLabel(HDC dc) { m_frame.DrawPageLabel(dc); }

  int32_t currentTab;
  int32_t focusedTab;
  int32_t tabPressed;
  int32_t selectedSticker;
  int32_t currentTool;
  int32_t focusedTool;
  int32_t toolPressed;

 private:
  PageFrame m_frame{};
};

extern StickerScreen stickerScreen;
extern CToolButtonGroup toolButtons;
extern CTabButtonGroup tabButtons;
extern CStickerButtonGroup stickerButtons;
// Their windows are written in when the screen's controls are made.
extern std::array<ButtonLayout, ToolPlaces.size()> ToolLayout;
extern std::array<ButtonLayout, TabPlaces.size()> TabLayout;
extern std::array<ButtonLayout, StickerPlaces.size()> StickerLayout;

// The window of a sticker-screen button by its command id; null when it has none.
HWND StickerScreenButton(int32_t id);
