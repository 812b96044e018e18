// SPDX-License-Identifier: GPL-3.0-or-later
// The album's letter keys on every keyboard layout: the virtual key of a
// letter key, first as a rule (keycode and place), then on the real X server
// with each layout set by setxkbmap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/letter_keys.h"
#include "platform/win32.h"
#include "tests/platform/backend/sdl_test_helpers.h"
#include "tests/support/xvfb_display.h"

namespace {

using namespace sdl_test;

TEST(LetterKeys, TheTypedLatinLetterElseTheUsPlace) {
  struct Case {
    SDL_Keycode typed;
    SDL_Scancode place;
    UINT key;
  } cases[] = {
      {SDLK_q, SDL_SCANCODE_Q, 'Q'},     // US
      {SDLK_a, SDL_SCANCODE_Q, 'A'},     // AZERTY: the key that types a
      {SDLK_q, SDL_SCANCODE_A, 'Q'},
      {SDLK_COMMA, SDL_SCANCODE_M, 0},   // AZERTY's comma on the US M: no letter
      {SDLK_z, SDL_SCANCODE_Y, 'Z'},     // QWERTZ
      {0x0439, SDL_SCANCODE_Q, 'Q'},     // Russian й
      {0x0441, SDL_SCANCODE_C, 'C'},     // Russian с
      {0x044E, SDL_SCANCODE_PERIOD, 0},  // Russian ю beside the letters
      {0x0636, SDL_SCANCODE_Q, 'Q'},     // Arabic ض
      {0x03C0, SDL_SCANCODE_P, 'P'},     // Greek π
      {0x05E8, SDL_SCANCODE_R, 'R'},     // Hebrew ר
      {0x0131, SDL_SCANCODE_I, 'I'},     // Turkish dotless ı
      {0x00F6, SDL_SCANCODE_SEMICOLON, 0},  // German ö
      {SDLK_F1, SDL_SCANCODE_F1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(platform::backend::LetterVirtualKey(c.typed, c.place), c.key);
  }
}

std::vector<Seen> seen;

LRESULT CALLBACK KeysProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP) seen.push_back(Seen{message, wParam, lParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(LetterKeys, EachLayoutGivesTheAlbumsLetterKeysUnderXvfb) {
  if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("setxkbmap"))
    GTEST_SKIP() << "xdotool or setxkbmap missing";
  auto display = test_support::XvfbDisplay::Start();
  if (!display) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(platform::backend::SelectDriver("sdl"));
  WNDCLASSEXA wcx{};
  wcx.cbSize = 48;
  wcx.lpfnWndProc = KeysProc;
  wcx.lpszClassName = "LayoutKeys";
  ASSERT_NE(RegisterClassExA(&wcx), 0);
  HWND main = CreateWindowExA(0, "LayoutKeys", "Gumleaf layout test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  PumpFor(300);
  const std::string window = WindowIdByName(*display, "Gumleaf layout test");
  ASSERT_FALSE(window.empty());
  display->Run("xdotool windowfocus " + window);
  SetFocus(main);
  PumpFor(200);

  // The keysyms each layout types on the album's letter keys C F I P R Q, plus
  // the key that shows what the layout moves (Z on QWERTZ, A on AZERTY).
  struct Layout {
    const char* name;
    const char* keysyms;
    std::vector<WPARAM> keys;
  } layouts[] = {
      {"us", "c f i p r q", {'C', 'F', 'I', 'P', 'R', 'Q'}},
      {"fr", "c f i p r q a", {'C', 'F', 'I', 'P', 'R', 'Q', 'A'}},
      {"de", "c f i p r q z", {'C', 'F', 'I', 'P', 'R', 'Q', 'Z'}},
      {"ru", "Cyrillic_es Cyrillic_a Cyrillic_sha Cyrillic_ze Cyrillic_ka Cyrillic_shorti",
       {'C', 'F', 'I', 'P', 'R', 'Q'}},
      {"ara", "Arabic_hamzaonwaw Arabic_beh Arabic_ha Arabic_hah Arabic_qaf Arabic_dad",
       {'C', 'F', 'I', 'P', 'R', 'Q'}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    ASSERT_EQ(display->Run(std::string{"setxkbmap -layout "} + layout.name), 0);
    PumpFor(300);  // SDL reads the new keymap when the server announces it
    seen.clear();
    display->Run("xdotool key --window " + window + " " + layout.keysyms);
    PumpUntil([&] { return Count(seen, WM_KEYUP) >= static_cast<int>(layout.keys.size()); });
    std::vector<WPARAM> keys;
    for (const Seen& s : seen)
      if (s.message == WM_KEYDOWN) keys.push_back(s.wParam);
    EXPECT_EQ(keys, layout.keys);
  }
  DestroyWindow(main);
}

}  // namespace
