// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL driver's wake-up, on SDL's display-less video driver: a wake-up
// that SDL refused must not keep later ones from coming through.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend/backend.h"

namespace {

using platform::backend::Event;
using platform::backend::EventType;

// SDL's own event filter is the one way to make it refuse an event.
int RefuseTheProgramsEvents(void*, SDL_Event* event) { return event->type < SDL_USEREVENT; }

TEST(SdlWake, AWakeUpSdlRefusedDoesNotSilenceTheNextOnes) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<platform::backend::Driver> driver = platform::backend::CreateSdlDriver();
  std::string problem;
  ASSERT_TRUE(driver->OpenScreen(64, 48, problem)) << problem;
  SDL_SetEventFilter(&RefuseTheProgramsEvents, nullptr);
  driver->Wake();
  SDL_SetEventFilter(nullptr, nullptr);

  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    driver->Wake();
  });
  Event event;
  bool woken = false;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!woken && std::chrono::steady_clock::now() < end)
    woken = driver->WaitEvent(event, 200) && event.type == EventType::Wake;
  waker.join();
  EXPECT_TRUE(woken) << "the wake-up after a refused one never came";
}

}  // namespace
