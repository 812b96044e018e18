// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the SDL driver under Xvfb share: a record of the messages
// a window saw, pumping the queue while the X server catches up, reading a
// screenshot's pixels and finding our window on the X server.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/xvfb_display.h"

namespace sdl_test {

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline void PumpFor(int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  MSG msg;
  while (std::chrono::steady_clock::now() < end) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
}

// Pumps until `done` holds or the time is up: the X server and SDL take their time under load.
template <typename Done>
void PumpUntil(Done done, int milliseconds = 2000) {
  for (int waited = 0; waited < milliseconds && !done(); waited += 50) PumpFor(50);
  PumpFor(50);
}

inline int Count(const std::vector<Seen>& seen, UINT message) {
  int n = 0;
  for (const Seen& s : seen) n += s.message == message;
  return n;
}

inline const Seen* Last(const std::vector<Seen>& seen, UINT message) {
  for (auto it = seen.rbegin(); it != seen.rend(); ++it)
    if (it->message == message) return &*it;
  return nullptr;
}

inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// "r,g,b" of one pixel of a PNG.
inline std::string PixelAt(const std::string& png, int x, int y) {
  std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
  return CommandOutput("convert '" + png + "' -format '%[fx:int(255*" + at + ".r+0.5)],%[fx:int(255*" + at +
                       ".g+0.5)],%[fx:int(255*" + at + ".b+0.5)]' info: 2>/dev/null");
}

// The X id of the first window with this title; empty when there is none.
inline std::string WindowIdByName(const test_support::XvfbDisplay& display, const std::string& title) {
  return CommandOutput("DISPLAY=" + display.Name() + " xdotool search --name '" + title + "' | head -1");
}

}  // namespace sdl_test
