// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/program/app/plain_window.h"

#include "platform/backend/headless/headless.h"

namespace {

// Registers a window class whose procedure passes every message to DefWindowProcA, and creates
// windows of it on the headless driver.
constexpr char PlainClassName[] = "PlainTestWindow";

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND CreatePlainWindow(DWORD style, int x, int y, int width, int height, HWND parent) {
  if (!platform::headless::Use()) return nullptr;
  // Runs once, on the first call that gets past the driver check. A failed registration is
  // remembered too, so later calls also return null.
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = PlainClassName;
    return RegisterClassExA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, PlainClassName, "", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
}
