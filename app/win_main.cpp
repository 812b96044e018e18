// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/win_main.h"

#include "app/album.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/page_window.h"
#include "app/screen_size.h"
#include "app/single_instance.h"
#include "music/midi_manager.h"
#include "pages/corner_pieces.h"
#include "pages/page_counter.h"
#include "settings/album_settings.h"
#include "settings/dialog_template.h"
#include "settings/file_catalogue.h"
#include "settings/texts.h"
#include "settings/log.h"

namespace {

// Runs the album from start to exit. WinMain lets the instance guard turn away a second start,
// then creates the main window, publishes its handle, joins document and view, loads the page,
// starts the song if the settings want it and enters the message loop. The loop hands messages to
// the window procedures and, when none wait, flushes the view to the page window. Its result
// becomes the exit code once the application object is deleted.
constexpr int IconId = 100;
// Tried out in a window, the album has the desktop's frame to move and close it by.
constexpr DWORD WindowedStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// While active, the page gets its changed regions every 10 ms once the
// sticker screen shows; while inactive, the loop sleeps until a message comes.
WPARAM RunMessageLoop() {
  MSG message{};
  for (;;) {
    // PM_NOREMOVE leaves the message queued for GetMessageA, whose zero return on WM_QUIT ends the
    // loop. Waiting messages are thus handled before the next flush.
    if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&message, nullptr, 0, 0)) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else if (appActive) {
      if (mainWindowHandler.screenState == ScreenStickers) animView.Flush(PageWindowHandle());
      Sleep(10);
    } else {
      WaitMessage();
    }
  }
  // WM_QUIT is still in message here, so its wParam is the code given to PostQuitMessage.
  return message.wParam;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // Asked before this start creates its main window, so a refused start has none to take down.
  if (!instanceGuard.Check(AlbumClassName, AlbumInstanceName)) return 0;
  UseGamePads(albumSettings.gamePads);

  auto* application = new CApplication(MainWindowProc, AlbumClassName, LoadText(IDS_APP_TITLE).c_str(), instance,
                                        showCommand, IconId, IconId, ScreenWidth, ScreenHeight,
                                        albumSettings.window == WindowMode::Windowed ? WindowedStyle : WS_POPUP);
  theApplication = application;
  if (!application->getHWnd()) {
    WriteLog("No handle was created.");
    delete application;
    theApplication = nullptr;
    return 0;
  }
  HWND mainWindow = application->getHWnd();
  // A later start's Check reads this handle from the shared section to restore and raise this
  // window.
  sharedMainWindow = mainWindow;
  WriteLog("hGlobal %i  CApplication->getHWnd() %i", static_cast<int>(reinterpret_cast<intptr_t>(static_cast<HWND>(sharedMainWindow))),
           static_cast<int>(reinterpret_cast<intptr_t>(mainWindow)));

  // Document, view and sprites are linked to each other before the page is set up and loaded.
  animView.SetDocument(&animDoc);
  animDoc.SetView(&animView);
  animDoc.GetSprites().SetView(&animView);
  animDoc.BringBackRescuedPages();
  animDoc.SetUpPage(mainWindow, PageBackgroundFiles[currentPage.GetIndex()], CornerPieces);
  animDoc.LoadPage();

  // Without its start, activations never start the song either.
  if (albumSettings.MusicOn()) {
    MidiManager.StartMIDI(MusicFiles, mainWindow);
    MidiManager.InitializedMIDI();
  }
  WriteLog("MidiManager.InitializedMIDI() ******;");
  FillDialogTemplateTable();

  WriteLog("%s", "");
  WriteLog("------------------Beginning of Message Loop------------------");
  WriteLog("%s", "");
  const WPARAM exitCode = RunMessageLoop();
  WriteLog("%s", "");
  WriteLog("------------------End of Message Loop------------------");
  WriteLog("%s", "");

  delete application;
  theApplication = nullptr;
  return static_cast<int>(exitCode);
}
