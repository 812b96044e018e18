// SPDX-License-Identifier: GPL-3.0-or-later
// A small program that shows the controls on a real display, for the tests
// that drive it with xdotool and look at screenshots:
//   controls_showcase button      an owner-drawn button; prints "clicked" per click
//   controls_showcase dialog      a template dialog centred on the main window; prints its result
//   controls_showcase messagebox  a stop box with a long text and no owner; prints its answer
//   controls_showcase missingfile the start-up box from WM_CREATE of a window that then refuses
//                                 to be made; prints its answer and "no window"
//   controls_showcase boxfirst    a box with no owner, then the main window; prints "grown"
// Each prints "ready" once it shows what it is about.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

constexpr COLORREF kMainColor = RGB(70, 130, 180);
HWND mainWindow = nullptr;
int clicks = 0;
bool refuseCreation = false;

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void DrawFace(const DRAWITEMSTRUCT& item, COLORREF up, COLORREF down, const char* label) {
  bool pressed = (item.itemState & ODS_SELECTED) != 0;
  Fill(item.hDC, item.rcItem, pressed ? down : up);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, RGB(255, 255, 255));
  SIZE size;
  GetTextExtentPoint32A(item.hDC, label, static_cast<int>(std::strlen(label)), &size);
  TextOutA(item.hDC, (item.rcItem.right - size.cx) / 2, (item.rcItem.bottom - size.cy) / 2, label,
           static_cast<int>(std::strlen(label)));
}

void Ready() {
  std::printf("ready\n");
  std::fflush(stdout);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (refuseCreation) {
        Ready();
        int answer = MessageBoxA(hwnd, "A file (/home/parent/Games/gumleaf5/data5/s0101.dat) needed for Gumleaf is missing.",
                                 "Error", MB_ICONWARNING);
        std::printf("answer %d\n", answer);
        return -1;
      }
      return 0;
    case WM_DRAWITEM:
      DrawFace(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), RGB(40, 170, 60), RGB(10, 80, 20), "Press me");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == 1017 && HIWORD(wParam) == BN_CLICKED) {
        std::printf("clicked %d\n", ++clicks);
        std::fflush(stdout);
        SetFocus(hwnd);
      }
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

INT_PTR CALLBACK ShowcaseDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      RECT owner, self;
      GetWindowRect(GetParent(hwnd), &owner);
      GetWindowRect(hwnd, &self);
      int w = self.right - self.left, h = self.bottom - self.top;
      MoveWindow(hwnd, (owner.right - w) / 2, (owner.bottom - h) / 2, w, h, FALSE);
      return TRUE;
    }
    case WM_ERASEBKGND: {
      RECT r{0, 0, 360, 360};
      Fill(reinterpret_cast<HDC>(wParam), r, RGB(250, 160, 40));
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      TextOutA(reinterpret_cast<HDC>(wParam), 40, 60, "A help dialog, 360 x 360", 24);
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawFace(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), RGB(30, 90, 200), RGB(10, 30, 90), "OK");
      return FALSE;
    case WM_COMMAND:
      if (wParam == 1 || wParam == 2) {
        EndDialog(hwnd, static_cast<INT_PTR>(wParam));
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

// The template as a program builds it: header, three empty strings, one item.
HGLOBAL BuildTemplate() {
  HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 4096);
  auto* words = static_cast<WORD*>(GlobalLock(block));
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words);
  header->style = WS_POPUP;
  header->cdit = 1;
  header->cx = 180;
  header->cy = 180;
  WORD* p = words + 9 + 3;  // three empty strings
  while ((reinterpret_cast<uintptr_t>(p) & 3) != 0) ++p;
  auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
  item->style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  item->x = 57;
  item->y = 148;
  item->cx = 64;
  item->cy = 25;
  item->id = IDOK;
  p += 9;
  for (const char* s = "BUTTON"; *s; ++s) *p++ = static_cast<WORD>(*s);
  *p++ = 0;
  for (const char* s = "&OK"; *s; ++s) *p++ = static_cast<WORD>(*s);
  *p++ = 0;
  *p++ = 0;
  GlobalUnlock(block);
  return block;
}

HWND CreateMainWindow() {
  WNDCLASSEXA wcx{};
  wcx.cbSize = sizeof wcx;
  wcx.lpfnWndProc = MainProc;
  wcx.hbrBackground = CreateSolidBrush(kMainColor);
  wcx.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wcx.lpszClassName = "ShowcaseMain";
  RegisterClassExA(&wcx);
  return CreateWindowExA(0, "ShowcaseMain", "Controls showcase", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                         nullptr, nullptr, nullptr);
}

void Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "button";
  if (mode == "messagebox") {
    const char* text =
        "A file (/home/parent/Games/gumleaf5/data5/s0101.dat) needed for Gumleaf is missing. This is a long "
        "message so that the box has to wrap it over several lines, and every line must stay legible and "
        "inside the box.";
    // Said before the box blocks; the box shows at its first empty queue.
    Ready();
    int answer = MessageBoxA(nullptr, text, "Error", MB_OKCANCEL | MB_ICONHAND | MB_TASKMODAL);
    std::printf("answer %d\n", answer);
    return 0;
  }
  if (mode == "missingfile") {
    refuseCreation = true;
    if (!CreateMainWindow()) std::printf("no window\n");
    return 0;
  }
  if (mode == "boxfirst") {
    Ready();
    std::printf("answer %d\n", MessageBoxA(nullptr, "Before the window.", "Notice", MB_OK));
    std::fflush(stdout);
  }
  mainWindow = CreateMainWindow();
  if (!mainWindow) return 1;
  if (mode == "boxfirst") {
    std::printf("grown\n");
    std::fflush(stdout);
    Run();
    return 0;
  }
  if (mode == "button") {
    CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 100, 100, 200, 80, mainWindow,
                    reinterpret_cast<HMENU>(1017), nullptr, nullptr);
    Ready();
    Run();
    return 0;
  }
  if (mode == "dialog") {
    HGLOBAL block = BuildTemplate();
    Ready();
    INT_PTR result = DialogBoxIndirectParamA(nullptr, static_cast<LPCDLGTEMPLATEA>(block), mainWindow,
                                             ShowcaseDialogProc, 0);
    GlobalFree(block);
    std::printf("result %d\n", static_cast<int>(result));
    return 0;
  }
  return 2;
}
