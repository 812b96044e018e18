// Keys whose press the X server never sent (Xwayland, when the compositor
// hands it the keyboard with the key already down): their release brings the
// whole keystroke to SDL; a key that went down for us, or was held when the
// focus came, or a release someone sent, brings nothing more.
// GoogleTest before Xlib, whose macros (None) would break it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <ostream>
#include <vector>

#include "platform/backend/sdl/x11_missed_keys.h"
#include "tests/support/xvfb_display.h"

namespace {

using platform::backend::x11::MissedKeyPresses;

enum class Before { Nothing, Press, HeldWhenTheFocusCame };

struct KeyCase {
  const char* name;
  Before before;
  bool sentByAClient;
  std::vector<Uint32> expected;  // SDL's key events for Q after the release
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class MissedKeys : public ::testing::TestWithParam<KeyCase> {};

SDL_SysWMmsg MessageOf(const XEvent& event) {
  SDL_SysWMmsg message{};
  SDL_VERSION(&message.version);
  message.subsystem = SDL_SYSWM_X11;
  message.msg.x11.event = event;
  return message;
}

std::vector<Uint32> KeyEventsOfQ() {
  std::vector<Uint32> seen;
  for (int round = 0; round < 20; ++round) {
    SDL_Delay(10);
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_q) seen.push_back(e.type);
  }
  return seen;
}

TEST_P(MissedKeys, TheReleaseOfAKeyThatNeverWentDownBringsTheKeystroke) {
  auto display = test_support::XvfbDisplay::Start();
  if (!display) GTEST_SKIP() << "Xvfb is not available";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("keys", 0, 0, 64, 48, 0);
  ASSERT_NE(window, nullptr);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  KeyEventsOfQ();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  Display* x = info.info.x11.display;

  XEvent key{};
  key.xkey.display = x;
  key.xkey.window = info.info.x11.window;
  key.xkey.keycode = XKeysymToKeycode(x, XK_q);
  key.xkey.same_screen = True;
  MissedKeyPresses missed;
  const KeyCase& c = GetParam();
  if (c.before == Before::Press) {
    key.type = KeyPress;
    SDL_SysWMmsg press = MessageOf(key);
    missed.Note(&press, window);
  } else if (c.before == Before::HeldWhenTheFocusCame) {
    XEvent state{};
    state.xkeymap.type = KeymapNotify;
    state.xkeymap.key_vector[key.xkey.keycode / 8] = static_cast<char>(1 << (key.xkey.keycode % 8));
    SDL_SysWMmsg held = MessageOf(state);
    missed.Note(&held, window);
  }
  key.type = KeyRelease;
  key.xkey.send_event = c.sentByAClient;
  SDL_SysWMmsg release = MessageOf(key);
  missed.Note(&release, window);
  EXPECT_EQ(KeyEventsOfQ(), c.expected);

  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissedKeys,
    ::testing::Values(KeyCase{"never_pressed", Before::Nothing, false, {SDL_KEYDOWN, SDL_KEYUP}},
                      KeyCase{"pressed_for_us", Before::Press, false, {}},
                      KeyCase{"held_when_the_focus_came", Before::HeldWhenTheFocusCame, false, {}},
                      KeyCase{"sent_by_a_client", Before::Nothing, true, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

}  // namespace
