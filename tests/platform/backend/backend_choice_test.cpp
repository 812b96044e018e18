// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the driver and the audio output by environment variables, each in a
// process of its own (the choice holds for the process).
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/backend.h"

namespace {

using namespace std::chrono_literals;
namespace backend = platform::backend;

class BackendChoice : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(BackendChoice, AnUnknownNameEndsTheProcessNamingTheKnownOnes) {
  struct Case {
    const char* variable;
    void (*use)();
  };
  const Case cases[] = {
      {"GUMLEAF_BACKEND", [] { backend::CurrentDriver(); }},
      {"GUMLEAF_AUDIO", [] { backend::OpenChosenAudioOutput([](void*, int16_t*, int) {}, nullptr); }},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          setenv(c.variable, "pulse", 1);
          c.use();
          _exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        std::string(c.variable) + "=pulse is unknown; the known ones are: sdl, headless")
        << c.variable;
  }
}

// The audio output comes without the driver: with a backend no one has, the
// headless output still opens and plays.
TEST_F(BackendChoice, TheAudioOutputIsChosenApartFromTheScreen) {
  EXPECT_EXIT(
      {
        setenv("GUMLEAF_BACKEND", "none-such", 1);
        setenv("GUMLEAF_AUDIO", "headless", 1);
        static std::atomic<int> blocks{0};
        auto output = backend::OpenChosenAudioOutput([](void*, int16_t*, int) { ++blocks; }, nullptr);
        for (int i = 0; output && blocks < 2 && i < 200; ++i) std::this_thread::sleep_for(10ms);
        _exit(output && blocks >= 2 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
