// SPDX-License-Identifier: GPL-3.0-or-later
// The window layer's hot paths on the headless driver: a posted message's
// round trip, a mouse move to its window procedure, and one drag step's
// invalidate, paint and present.
#include <benchmark/benchmark.h>

#include "platform/backend/headless/headless.h"
#include "platform/win32.h"


namespace {

// Times the message queue and painting on one window shared by the three benchmarks. Page creates
// it on first use, each loop posts, moves or invalidates something, and DispatchAll carries the
// resulting messages to this procedure before the next round begins.
LRESULT CALLBACK PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint also clears the update region; without it WM_PAINT would keep coming back and
    // DispatchAll would never finish.
    HDC dc = BeginPaint(hwnd, &ps);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(0)));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND Page() {
  // The static initialiser runs once, so the class is registered and the windows are made a single
  // time. The child is what callers get.
  static HWND page = [] {
    platform::headless::Use();
    WNDCLASSEXA wcx{};
    wcx.cbSize = 48;
    wcx.lpfnWndProc = PaintingProc;
    wcx.lpszClassName = "BenchWindow";
    RegisterClassExA(&wcx);
    HWND main = CreateWindowExA(0, "BenchWindow", nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024, 768,
                                nullptr, nullptr, nullptr, nullptr);
    return CreateWindowExA(0, "BenchWindow", nullptr, WS_CHILD | WS_VISIBLE, 90, 90, 844, 588, main, nullptr, nullptr,
                           nullptr);
  }();
  return page;
}

void DispatchAll() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void BM_PostAndDispatch(benchmark::State& state) {
  HWND page = Page();
  // Messages left from creating the windows or from an earlier benchmark are handled here, outside
  // the timing.
  DispatchAll();
  for (auto _ : state) {
    PostMessageA(page, WM_USER, 0, 0);
    DispatchAll();
  }
}
BENCHMARK(BM_PostAndDispatch);

void BM_MouseMoveToProcedure(benchmark::State& state) {
  Page();
  DispatchAll();
  int x = 100;
  for (auto _ : state) {
    platform::headless::MoveMouse(x, 300);
    // Alternating between 100 and 101 makes every round a real change of position.
    x = x == 100 ? 101 : 100;
    DispatchAll();
  }
}
BENCHMARK(BM_MouseMoveToProcedure);

void BM_DragStepPaintAndPresent(benchmark::State& state) {
  HWND page = Page();
  DispatchAll();
  int x = 100;
  for (auto _ : state) {
    RECT moved{x, 100, x + 124, 220};
    // This only marks the area; the painting happens when DispatchAll fetches the WM_PAINT.
    InvalidateRect(page, &moved, FALSE);
    DispatchAll();
    x = x == 100 ? 104 : 100;
  }
}
BENCHMARK(BM_DragStepPaintAndPresent);

}  // namespace
