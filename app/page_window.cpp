// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/page_window.h"

#include "app/album.h"
#include "app/command_ids.h"
#include "app/cursor_mode.h"
#include "screens/sticker_screen.h"
#include "screens/sticker_screen_places.h"

// Creates the child window that shows the page and passes its paint and mouse messages to the page
// view. The main window creates it on UM_CREATE_PAGE_WINDOW and deletes it on closing, setting
// this pointer to null, so PageWindowHandle gives null before and after. Presses and releases also
// put down the current tool and the chosen sticker.
ChildWindowTemplate* pageWindow{nullptr};

namespace {

UINT Keys(WPARAM wParam) { return static_cast<UINT>(wParam); }

}  // namespace

HWND PageWindowHandle() { return pageWindow ? pageWindow->window : nullptr; }

void CreatePageWindow(HWND mainWindow) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(mainWindow, GWL_HINSTANCE)));
  pageWindow = new ChildWindowTemplate(PageWindowProc, "ChildWindowTemplateClass", instance, 0, 0, 0, 0, mainWindow);
}

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The macros keep the sign, so a position left of or above the page stays negative instead of
  // turning into a large number.
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_SIZE:
      // The window puts itself at its fixed place whenever its size is set.
      MoveWindow(window, PageArea.x, PageArea.y, PageArea.width, PageArea.height, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint marks the area as painted; without it WM_PAINT would keep arriving, even though
      // the view gets no device context from here.
      BeginPaint(window, &paint);
      animView.RepaintPage();
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETCURSOR:
      ApplyCursor();
      return 0;
    case WM_MOUSEMOVE:
      // The parent's procedure handles the keys, so the focus goes there.
      if (GetFocus() != window) SetFocus(GetParent(window));
      animView.OnMouseMove(window, Keys(wParam), x, y);
      return 0;
    case WM_LBUTTONDOWN:
      stickerScreen.DeselectSticker();
      // The view gets the press while the tool is still current; the tool is put down only
      // afterwards. On release the order is reversed.
      animView.OnLButtonDown(window, Keys(wParam), x, y);
      stickerScreen.SetCurrentTool(NoControl);
      return 0;
    case WM_LBUTTONUP:
      stickerScreen.SetCurrentTool(NoControl);
      stickerScreen.DeselectSticker();
      animView.OnLButtonUp(window, Keys(wParam), x, y);
      return 0;
    case WM_RBUTTONDOWN:
      animView.OnRButtonDown(window, Keys(wParam), x, y);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
