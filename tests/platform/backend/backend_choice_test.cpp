// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the driver and the audio output by environment variables, each in a
// process of its own (the choice holds for the process).
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <span>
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

// The names of a table as the message lists them: the ones this program links.
template <typename Entry>
std::string Known(std::span<const Entry> table) {
  std::string known;
  for (const Entry& entry : table) known += std::string(known.empty() ? "" : ", ") + entry.name;
  return known;
}

TEST_F(BackendChoice, AnUnknownNameEndsTheProcessNamingTheKnownOnes) {
  struct Case {
    const char* variable;
    void (*use)();
    std::string known;
  };
  const Case cases[] = {
      {"GUMLEAF_BACKEND", [] { backend::CurrentDriver(); }, Known(backend::LinkedDrivers())},
      {"GUMLEAF_AUDIO", [] { backend::OpenChosenAudioOutput([](void*, int16_t*, int) {}, nullptr); },
       Known(backend::LinkedAudioOutputs())},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          setenv(c.variable, "pulse", 1);
          c.use();
          _exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        std::string(c.variable) + "=pulse is unknown; the known ones are: " + c.known)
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
