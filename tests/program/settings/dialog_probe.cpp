// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in main window for looking at the dialogs on a real display:
//   settings_dialog_probe help <background>  shows that bitmap dialog over a
//                                             test picture; exits with its result
//   settings_dialog_probe start              runs the start-up file steps in
//                                             the window's creation; exits 0 when
//                                             they refused the window
// Built twice: with small test pictures, and with the program's own artwork.
#include <cstdio>
#include <cstring>

#include "platform/win32.h"
#include "settings/bitmap_dialog.h"
#include "settings/dialog_template.h"
#include "settings/startup_files.h"
#include "test_pictures.h"

namespace {

bool runStartupSteps = false;

// Eight coloured bands, so that the dialog's edges show against them.
void PaintTestPicture(HDC dc) {
  const COLORREF bands[] = {RGB(230, 80, 80),  RGB(240, 160, 60), RGB(240, 220, 80), RGB(120, 200, 90),
                            RGB(80, 180, 200), RGB(90, 120, 220), RGB(160, 100, 210), RGB(220, 120, 180)};
  for (int i = 0; i < 8; ++i) {
    RECT band{i * 128, 0, (i + 1) * 128, 768};
    HBRUSH brush = CreateSolidBrush(bands[i]);
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return runStartupSteps && !RunStartupFileSteps(hwnd) ? -1 : 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      PaintTestPicture(dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  runStartupSteps = std::strcmp(argv[1], "start") == 0;
#ifndef PROBE_WITH_ARTWORK
  test_pictures::Register();
#endif
  FillDialogTemplateTable();

  WNDCLASSEXA wcx{};
  wcx.cbSize = sizeof wcx;
  wcx.lpfnWndProc = ProbeProc;
  wcx.lpszClassName = "SettingsProbe";
  if (!RegisterClassExA(&wcx)) return 65;
  HWND main = CreateWindowExA(0, "SettingsProbe", "Gumleaf 5", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                              nullptr, nullptr, nullptr);
  if (!main) {
    std::puts(runStartupSteps ? "no main window" : "window failed");
    return runStartupSteps ? 0 : 66;
  }
  if (runStartupSteps) return 3;
  if (argc < 3) return 64;

  UpdateWindow(main);
  int32_t result = ShowBitmapDialog(main, 0, BitmapDialogProc, argv[2]);
  DestroyWindow(main);
  return result;
}
