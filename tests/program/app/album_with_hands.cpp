// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/program/app/album_with_hands.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/win_main.h"
#include "settings/album_settings.h"

namespace album_e2e {
namespace {

// The album fills a 1024 x 768 screen: the window is the picture.
constexpr int kWidth = 1024, kHeight = 768;

// Any word other than "down" or "up" becomes a motion event.
void PushFinger(const char* what, long finger, int x, int y) {
  SDL_Event e{};
  e.tfinger.type = !std::strcmp(what, "down") ? SDL_FINGERDOWN
                   : !std::strcmp(what, "up") ? SDL_FINGERUP
                                              : SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  // As SDL's X11 driver reports a touchscreen's fingers.
  e.tfinger.x = static_cast<float>(x) / (kWidth - 1);
  // SDL gives finger places as fractions from 0 to 1. Dividing by the last pixel rather than the
  // size makes the far edge reachable: x 1023 gives 1.0, where 1023 / 1024 would stop short of it.
  e.tfinger.y = static_cast<float>(y) / (kHeight - 1);
  e.tfinger.pressure = 1;
  // SDL copies the event into its queue and allows this from any thread, so the local may go out
  // of scope here.
  SDL_PushEvent(&e);
}

// Runs until the writing end of the pipe closes and fgets finds no more. The pad stays open after
// that, for the rest of the process.
void Hands(int commands) {
  FILE* in = fdopen(commands, "r");
  SDL_Joystick* pad = nullptr;
  char line[128];
  while (in && std::fgets(line, sizeof line, in)) {
    char what[16] = {};
    long a = 0, b = 0, c = 0;
    // The width 15 leaves room for the terminator in the 16 bytes. A line with fewer than four
    // fields falls through to the pad commands, and one that matches none of them is dropped.
    if (std::sscanf(line, "finger %15s %ld %ld %ld", what, &a, &b, &c) == 4) {
      PushFinger(what, a, static_cast<int>(b), static_cast<int>(c));
    } else if (!std::strncmp(line, "pad attach", 10)) {
      // The window's driver starts SDL's game controllers.
      while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_Delay(10);
      SDL_VirtualJoystickDesc desc{};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      desc.name = "Gumleaf test pad";
      int device = SDL_JoystickAttachVirtualEx(&desc);
      // Attaching yields a device index, while the calls that set buttons and axes need an opened
      // joystick. As long as pad is null, button and stick lines are ignored.
      if (device >= 0) pad = SDL_JoystickOpen(device);
      if (!pad) std::fprintf(stderr, "no virtual pad: %s\n", SDL_GetError());
    } else if (std::sscanf(line, "pad button %ld %ld", &a, &b) == 2 && pad) {
      SDL_JoystickSetVirtualButton(pad, static_cast<int>(a), static_cast<Uint8>(b));
    } else if (std::sscanf(line, "pad stick %ld %ld", &a, &b) == 2 && pad) {
      SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(a));
      SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(b));
    }
  }
}

}  // namespace

void RunAlbumWithHands(int commands, const std::vector<std::string>& arguments) {
  // Detached because the thread may sit in a blocking read for as long as the pipe is open, so a
  // join could wait forever. The end of the process ends it.
  std::thread{Hands, commands}.detach();
  const SettingsOutcome settings = ReadSettings(SettingsFilePaths(), arguments, albumSettings);
  if (!settings.run) std::_Exit(settings.exitCode);
  // As the program's entry hands over; its module is any instance but null.
  const int code =
      WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00400000)), nullptr, nullptr, SW_SHOWNORMAL);
  std::exit(code);  // as main's return: the album's statics go
}

}  // namespace album_e2e
