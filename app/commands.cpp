// SPDX-License-Identifier: GPL-3.0-or-later
// What each button and key of the program does.
#include <optional>
#include <string>

#include "app/album.h"
#include "app/command_ids.h"
#include "app/cursor_mode.h"
#include "app/main_window.h"
#include "app/page_window.h"
#include "graphics/printer.h"
#include "screens/sound_effects.h"
#include "screens/sticker_screen.h"
#include "screens/title_screen.h"
#include "settings/album_settings.h"
#include "settings/bitmap_dialog.h"
#include "settings/file_catalogue.h"
#include "settings/first_use_help.h"
#include "settings/initialization.h"
#include "settings/log.h"
#include "settings/texts.h"

namespace {

// Four corner pieces lie on every page besides the child's stickers.
constexpr int CornerPiecesOnPage = 4;
constexpr int MostSpritesOnPage = MostStickersOnPage + CornerPiecesOnPage;

int SpritesOnPage() { return animDoc.GetSprites().GetCount(); }

// Before a command rebuilds the page or shows a dialog over it, a sticker
// being placed or moved is dropped where it is, on the page it was taken on.
void DropHeldSticker() { animView.EndDrag(PageWindowHandle()); }

}  // namespace

int MainWindowHandler::OnCommand(HWND window, int32_t id) {
  switch (id) {
    case IDM_START:
      currentScreen = &stickerScreen;
      currentScreen->LoadImages(window);
      PostMessageA(window, UM_CREATE_PAGE_WINDOW, 0, 0);
      titleScreen.DestroyControls();
      screenState = ScreenSwitching;
      return 1;
    case IDM_QUIT:
      PostMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case IDM_PRINT: {
      if (!albumSettings.printing) {
        SetFocus(window);
        return 1;
      }
      DropHeldSticker();
      WriteLog("IDM_PRINT  %i", IDM_PRINT);
      animDoc.TurnPage(2);
      {
        // The printer keeps the job's name until it is done.
        const std::string jobName = LoadText(IDS_PRINT_JOB);
        CPrinter printer(window, jobName.c_str());
      }
      SetFocus(window);
      WriteLog("IDM_PRINT end");
      return 1;
    }
    case IDM_CLEAR:
      DropHeldSticker();
      stickerScreen.SetCurrentTool(NoControl);
      if (SpritesOnPage() > CornerPiecesOnPage) PlayEffect(window, SoundClear);
      // Saved first, the page as it was becomes one of its kept versions.
      animDoc.SaveShownPage();
      animView.ClearAll();
      animDoc.TurnPage(2);
      SetFocus(window);
      return 1;
    case IDM_FLIP:
      return OnToolCommand(window, id, ShowFlipHelp, "FlipStkrDialogBkg", CursorFlip);
    case IDM_REMOVE:
      return OnToolCommand(window, id, ShowRemoveHelp, "RemoveStkrDialogBkg", CursorRemove);
    case IDM_INFO:
      DropHeldSticker();
      WriteLog("IDM_INFO");
      animDoc.TurnPage(2);
      ShowBitmapDialog(window, 0, BitmapDialogProc, "AboutDialogBkg");
      SetFocus(window);
      return 1;
    case IDM_PAGE_PREV:
    case IDM_PAGE_NEXT: {
      DropHeldSticker();
      animDoc.TurnPage(id == IDM_PAGE_PREV ? 0 : 1);
      HDC dc = GetDC(window);
      stickerScreen.DrawPageLabel(dc);
      ReleaseDC(window, dc);
      SetFocus(window);
      return 1;
    }
    case IDM_UNDO:
    case IDM_REDO: {
      DropHeldSticker();
      const std::optional<int> sound = id == IDM_UNDO ? animDoc.UndoChange() : animDoc.RedoChange();
      if (sound && *sound >= 0) PlayEffect(window, static_cast<SoundEffect>(*sound));
      SetFocus(window);
      return 1;
    }
  }
  if (id >= IDM_TAB1 && id <= IDM_TAB8) return OnTabCommand(window, id);
  if (id >= IDM_STICKER1 && id <= IDM_STICKER28) return OnStickerCommand(window, id);
  return 0;
}

int MainWindowHandler::OnToolCommand(HWND window, int32_t id, int32_t& helpFlag, const char* helpDialog,
                                     int32_t cursor) {
  stickerScreen.focusedTool = NoControl;
  const bool helping = helpFlag != 0;
  ShowFirstUseHelp(window, helpFlag, helpDialog);
  stickerScreen.DeselectSticker();
  stickerScreen.SetCurrentTool(id);
  // The help took the focus from the clicked button, which then repainted in
  // its normal face, not yet being the current tool: paint it again as that.
  if (HWND button = StickerScreenButton(id); helping && button) InvalidateRect(button, nullptr, FALSE);
  // The tool's cursor shows with the page window's next WM_SETCURSOR.
  SetCursorMode(static_cast<CursorMode>(cursor));
  SetFocus(window);
  return 1;
}

int MainWindowHandler::OnTabCommand(HWND window, int32_t id) {
  PlayEffect(window, SoundSelect);
  if (id != stickerScreen.currentTab) {
    SendMessageA(StickerScreenButton(stickerScreen.currentTab), BM_SETSTATE, TRUE, 0);
    stickerScreen.currentTab = id;
    stickerScreen.DeselectSticker();
    // Whatever state a button was in, it redraws and ends in its normal look
    // with the new sheet's picture.
    for (const ButtonLayout& button : StickerLayout) {
      if (!button.window) continue;
      SendMessageA(button.window, BM_SETSTATE, TRUE, 0);
      SendMessageA(button.window, BM_SETSTATE, FALSE, 0);
      SendMessageA(button.window, BM_SETSTATE, TRUE, 0);
    }
  }
  SetFocus(window);
  return 1;
}

int MainWindowHandler::OnStickerCommand(HWND window, int32_t id) {
  DropHeldSticker();
  stickerScreen.SetCurrentTool(NoControl);
  if (SpritesOnPage() >= MostSpritesOnPage) {
    ShowBitmapDialog(window, 0, BitmapDialogProc, "NoMoreDialogBkg");
    stickerScreen.selectedSticker = id;
    stickerScreen.DeselectSticker();
    SetFocus(window);
    return 1;
  }
  if (stickerScreen.selectedSticker != NoControl && stickerScreen.selectedSticker != id)
    SendMessageA(StickerScreenButton(stickerScreen.selectedSticker), BM_SETSTATE, TRUE, 0);
  stickerScreen.selectedSticker = id;
  PlayEffect(window, SoundPeel);
  ShowFirstUseHelp(window, ShowNewStickerHelp, "NewStkrDialogBkg");

  POINT pointer{};
  GetCursorPos(&pointer);
  HWND page = PageWindowHandle();
  ScreenToClient(page, &pointer);
  const int sticker = (stickerScreen.currentTab - IDM_TAB1) * StickersPerSheet + (id - IDM_STICKER1);
  CSprite* added = animDoc.AddSticker(StickerImageFiles[sticker], sticker, &pointer);
  if (added) animView.StartNewStickerDrag(page, pointer.x, pointer.y, added);
  SetFocus(window);
  return 1;
}
