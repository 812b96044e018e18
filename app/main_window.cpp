// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "app/album.h"
#include "app/application.h"
#include "app/command_ids.h"
#include "app/cursor_mode.h"
#include "app/page_window.h"
#include "app/parent_controls.h"
#include "app/save_failure_notice.h"
#include "music/midi_manager.h"
#include "screens/sticker_screen.h"
#include "screens/title_screen.h"
#include "settings/startup_files.h"
#include "settings/directories.h"
#include "settings/initialization.h"
#include "settings/log.h"

MainWindowHandler mainWindowHandler;
int32_t appActive{1};
Screen* currentScreen{nullptr};

int MainWindowHandler::OnCreate(HWND window, const CREATESTRUCTA* creation) {
  // A missing data file has been named to the user: the window refuses its creation.
  if (!RunStartupFileSteps(window)) return -1;
  CInitialization options(ApplicationDirectory);
  currentScreen = &titleScreen;
  currentScreen->LoadImages(window);
  stickerScreen.InitButtonImages(window);
  PostMessageA(window, UM_SHOW_SCREEN, 0, 0);
  CursorTable.Load(creation->hInstance);
  SetCursorMode(CursorArrow);
  WriteLog("WM_Create END");
  return 0;
}

// The first paint after the Start command completes the switch.
void MainWindowHandler::OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (currentScreen) currentScreen->Paint(dc);
  EndPaint(window, &paint);
  if (screenState == ScreenSwitching) screenState = ScreenStickers;
  SetFocus(window);
}

void MainWindowHandler::OnClose(HWND window) {
  animDoc.TurnPage(2);
  OfferRetryForUnsavedPages(window);
  MidiManager.StopMIDI();
  // Its window goes with the main window.
  delete pageWindow;
  pageWindow = nullptr;
  DestroyWindow(window);
}

// The process ends when this returns: what the close and the end of the
// program would do happens now, without asking anything, as nobody is there
// to answer.
void MainWindowHandler::OnEndSession() {
  animView.EndDrag(PageWindowHandle());
  animDoc.TurnPage(2);
  if (animDoc.HasUnsavedPages())
    WriteLog(animDoc.UnsavedPagesRescued() ? "The session ends; the pages that could not be saved wait in the rescue folder"
                                           : "The session ends without the pages that could not be saved");
  MidiManager.StopMIDI();
  // Restores the display mode.
  delete theApplication;
  theApplication = nullptr;
}

// Sticker buttons draw through their own procedure, which knows their hover state.
void MainWindowHandler::OnDrawItem(int32_t id, const DRAWITEMSTRUCT* item) {
  if (id >= IDM_STICKER1) {
    SendMessageA(item->hwndItem, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(item));
    return;
  }
  if (currentScreen) currentScreen->DrawControl(item, id);
}

void MainWindowHandler::OnKeyDown(HWND window, UINT virtualKey) {
  if (HandleParentKey(window, virtualKey)) return;
  if (screenState == ScreenTitle) {
    if (virtualKey == VK_RETURN || virtualKey == VK_SPACE) PostMessageA(window, WM_COMMAND, IDM_START, 0);
    return;
  }
  if (screenState != ScreenStickers) return;
  if ((virtualKey == 'Z' || virtualKey == 'Y') && GetKeyState(VK_CONTROL) < 0) {
    const bool redo = virtualKey == 'Y' || GetKeyState(VK_SHIFT) < 0;
    PostMessageA(window, WM_COMMAND, redo ? IDM_REDO : IDM_UNDO, 0);
    return;
  }
  switch (virtualKey) {
    case VK_PRIOR:
    case VK_UP:
      stickerScreen.PressButton(window, IDM_PAGE_PREV);
      break;
    case VK_NEXT:
    case VK_DOWN:
      stickerScreen.PressButton(window, IDM_PAGE_NEXT);
      break;
    case 'C':
      stickerScreen.PressButton(window, IDM_CLEAR);
      break;
    case 'F':
      stickerScreen.PressModeButton(window, IDM_FLIP);
      SetCursorMode(CursorFlip);
      ApplyCursor();
      break;
    case 'I':
      stickerScreen.PressButton(window, IDM_INFO);
      break;
    case 'P':
      stickerScreen.PressButton(window, IDM_PRINT);
      break;
    case 'Q':
      stickerScreen.PressButton(window, IDM_QUIT);
      break;
    case 'R':
      stickerScreen.PressModeButton(window, IDM_REMOVE);
      SetCursorMode(CursorRemove);
      ApplyCursor();
      break;
  }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return mainWindowHandler.OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      mainWindowHandler.OnPaint(window);
      return 0;
    case WM_CLOSE:
      // Bye, Q, Alt+F4 and the desktop's close all arrive here.
      if (ClosingAllowed()) mainWindowHandler.OnClose(window);
      return 0;
    case WM_ENDSESSION:
      // A logout or a termination signal: a child can't send one, so --noquit doesn't refuse it.
      if (wParam) mainWindowHandler.OnEndSession();
      return 0;
    case WM_ERASEBKGND:
      // The screens paint every pixel.
      return 1;
    case WM_ACTIVATEAPP:
      appActive = static_cast<int32_t>(wParam);
      WriteLog("WM_Activateapp: wParam = %i", static_cast<int>(wParam));
      MidiManager.ActivateApp(wParam, window);
      // Away from the album the child can't go on with a sticker being placed
      // or moved: it is dropped where it is.
      if (!wParam) animView.EndDrag(PageWindowHandle());
      return 0;
    case WM_SETCURSOR:
      SetCursor(CursorTable[CursorArrow]);
      return 0;
    case WM_DRAWITEM:
      mainWindowHandler.OnDrawItem(static_cast<int32_t>(wParam), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_KEYDOWN:
      mainWindowHandler.OnKeyDown(window, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      return 0;
    case WM_COMMAND: {
      const int handled = mainWindowHandler.OnCommand(window, LOWORD(wParam));
      // Every command that saves the page ends here, after its own dialogs.
      NoticeFirstSaveFailure(window);
      return handled;
    }
    case WM_MOUSEMOVE:
      if (GetFocus() != window) SetFocus(window);
      return 0;
    case WM_LBUTTONDOWN:
      // A click on the frame ends the flip or remove tool.
      WriteLog("WM_LButtonDown");
      stickerScreen.SetCurrentTool(NoControl);
      SetCursorMode(CursorArrow);
      ApplyCursor();
      SetCapture(window);
      return 0;
    case WM_LBUTTONUP:
      WriteLog("WM_LBUTTONUP Main window");
      ReleaseCapture();
      return 0;
    case UM_CREATE_PAGE_WINDOW:
      CreatePageWindow(window);
      if (currentScreen) currentScreen->CreateControls(window);
      return 0;
    case UM_SHOW_SCREEN:
      if (currentScreen) currentScreen->CreateControls(window);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
