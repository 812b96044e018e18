// SPDX-License-Identifier: GPL-3.0-or-later
// Windows whose procedure records every message, on the headless driver.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/win32.h"


namespace layer_test {

// Gives window tests a procedure that logs each message before anything handles it, then lets a
// handler answer it or passes it to DefWindowProcA. The log and the handlers are globals, since a
// window procedure is a plain function with no fixture to reach, so SetUp empties them before each
// test. A test creates windows, files handlers under their HWND, calls Pump to dispatch what is
// queued, and then filters the log by window or by message.
struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Recorded> recorded;
// A window's own handling of a message; unhandled messages go to DefWindowProcA.
using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool& handled)>;
inline std::map<HWND, Handler> handlers;
inline Handler creationHandler;  // for messages before CreateWindowExA returns

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  recorded.push_back(Recorded{hwnd, message, wParam, lParam});
  bool handled = false;
  LRESULT result = 0;
  // creationHandler serves only windows missing from the map, such as one still inside
  // CreateWindowExA, whose HWND the test doesn't have yet.
  auto found = handlers.find(hwnd);
  if (found != handlers.end())
    result = found->second(hwnd, message, wParam, lParam, handled);
  else if (creationHandler)
    result = creationHandler(hwnd, message, wParam, lParam, handled);
  // A handler that leaves handled false has its result dropped, so it can watch a message without
  // replacing the default behaviour.
  return handled ? result : DefWindowProcA(hwnd, message, wParam, lParam);
}

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::headless::Use());
    recorded.clear();
    handlers.clear();
    creationHandler = nullptr;
    // The flag outlives the fixture, so both classes are registered once per process, not once per
    // test.
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXA wcx{};
      wcx.cbSize = 48;
      wcx.lpfnWndProc = RecordingProc;
      wcx.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH_INDEX));
      wcx.lpszClassName = "Recorder";
      ASSERT_NE(RegisterClassExA(&wcx), 0);
      wcx.style = CS_DBLCLKS;
      wcx.hbrBackground = nullptr;
      wcx.lpszClassName = "RecorderDbl";
      ASSERT_NE(RegisterClassExA(&wcx), 0);
      registered = true;
    }
  }

  static constexpr int GRAY_BRUSH_INDEX = 2;

  HWND CreateMain(DWORD style = WS_POPUP | WS_VISIBLE, int width = 1024, int height = 768) {
    return CreateWindowExA(0, "Recorder", "Main", style, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
  }
  HWND CreateChild(HWND parent, int x, int y, int w, int h, int id, DWORD style = WS_CHILD | WS_VISIBLE,
                   const char* cls = "Recorder") {
    return CreateWindowExA(0, cls, nullptr, style, x, y, w, h, parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                           nullptr, nullptr);
  }

  // Dispatches everything that is waiting, paint included.
  static void Pump() {
    MSG msg;
    // The cap ends the loop even when a window keeps invalidating itself and so has another paint
    // waiting each time.
    for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  static std::vector<UINT> MessagesOf(HWND hwnd) {
    std::vector<UINT> out;
    for (const Recorded& r : recorded)
      if (r.hwnd == hwnd) out.push_back(r.message);
    return out;
  }
  static std::vector<Recorded> Only(UINT message) {
    std::vector<Recorded> out;
    for (const Recorded& r : recorded)
      if (r.message == message) out.push_back(r);
    return out;
  }
};

}  // namespace layer_test
