// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/title_screen.h"

#include "app/command_ids.h"
#include "app/screen_size.h"
#include "screens/title_screen_places.h"
#include "settings/file_catalogue.h"

namespace {

// Paints the opening screen and runs its one owner-drawn button. The constructor hands the cell
// tables to the two sections, LoadImages reads their pictures, and Paint combines them; the
// button's faces are read apart from these, in CreateControls. TitleLayout carries the button's
// place into its creation and its window handle to DestroyControls.
constexpr ImageCell TitlePictureCell[1]{{0, 0, TitlePictureArea.width, TitlePictureArea.height}};
constexpr ImageCell TitleTileCell[1]{{0, 0, TitleTileSide, TitleTileSide}};
constexpr ImageCellTable TitlePictureCells{1, TitlePictureCell, TitlePictureFile};
constexpr ImageCellTable TitleTileCells{1, TitleTileCell, TitleBackgroundFile};

// Normal above pressed, in a picture of 124 x 100.
constexpr ImageCell TitleButtonFaceCells[2]{{0, 0, StartButtonArea.width, StartButtonArea.height},
                                           {0, StartButtonArea.height, StartButtonArea.width, StartButtonArea.height}};
ImageCellTable titleButtonFace[1]{};

constexpr POINT TitlePicturePlace{TitlePictureArea.x, TitlePictureArea.y};
// With a screen 1024 wide, (1024 - 460) / 2 = 282; a new width without a new x stops the build.
static_assert(TitlePictureArea.x == (ScreenWidth - TitlePictureArea.width) / 2, "the picture is centred");

}  // namespace

TitleScreen titleScreen;
CTitleButtonGroup titleButtons{1};
ButtonLayout TitleLayout[1]{{nullptr, 0, IDM_START, StartButtonArea.x, StartButtonArea.y, StartButtonArea.width,
                              StartButtonArea.height}};

TitleScreen::TitleScreen() {
  m_titlePicture.SetTable(&TitlePictureCells);
  m_tile.SetTable(&TitleTileCells);
}

TitleScreen::~TitleScreen() = default;

void TitleScreen::LoadImages(HWND mainWindow) {
  m_titlePicture.LoadFromTable(mainWindow);
  m_tile.LoadFromTable(mainWindow);
}

// Composed off screen and copied once, so nothing flickers.
void TitleScreen::Paint(HDC dc) {
  HDC memory = CreateCompatibleDC(dc);
  // Made from dc, not memory: a new memory DC holds a monochrome bitmap, and one compatible with
  // it would lose the colours.
  HBITMAP picture = CreateCompatibleBitmap(dc, ScreenWidth, ScreenHeight);
  HGDIOBJ previous = SelectObject(memory, picture);

  // The tiles cover the whole bitmap, so they have to be drawn before the title picture.
  for (int y = 0; y < ScreenHeight; y += TitleTileSide) {
    for (int x = 0; x < ScreenWidth; x += TitleTileSide) {
      POINT at{x, y};
      m_tile.DrawCell(memory, 0, &at);
    }
  }
  m_titlePicture.DrawCell(memory, 0, &TitlePicturePlace);
  BitBlt(dc, 0, 0, ScreenWidth, ScreenHeight, memory, 0, 0, SRCCOPY);

  // A bitmap still selected into a DC can't be deleted, so the old one goes back first.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(picture);
}

void TitleScreen::CreateControls(HWND mainWindow) {
  titleButtonFace[0] = ImageCellTable{2, TitleButtonFaceCells, TitleButtonFile};
  titleButtons.LoadImages(titleButtonFace, mainWindow);
  titleButtons.CreateButtons(mainWindow, TitleLayout);
  titleButtons.SubclassAll();
  // No erase is asked for, as Paint covers the whole screen.
  InvalidateRect(mainWindow, nullptr, FALSE);
}

// The Start button goes with the title screen; it is not detached first.
void TitleScreen::DestroyControls() {
  if (!TitleLayout[0].window) return;
  DestroyWindow(TitleLayout[0].window);
  // With the handle cleared, a second call does nothing.
  TitleLayout[0].window = nullptr;
}

void TitleScreen::DrawControl(const DRAWITEMSTRUCT* item, int32_t id) {
  int32_t state = (item->itemState & ODS_SELECTED) ? ButtonPressed : ButtonNormal;
  titleButtons.DrawButton(item->hDC, state, id - IDM_START, nullptr);
}

int32_t TitleScreen::DrawStickerButton(const DRAWITEMSTRUCT*, int32_t, int32_t) { return 0; }

void TitleScreen::ClearSelection() {}
