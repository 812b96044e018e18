// SPDX-License-Identifier: GPL-3.0-or-later
// MessageBeep through the real audio output, for the test that records it
// with SDL's disk driver. Prints "name frames" for each step and how long the
// call took, "took_ms N".
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/media/testing.h"
#include "platform/win32.h"

namespace {

void Mark(const char* name) {
  std::printf("%s %lld\n", name, static_cast<long long>(platform::media::testing::RenderedFrames()));
}

}  // namespace

int main() {
  using Clock = std::chrono::steady_clock;
  Mark("beep");
  Clock::time_point start = Clock::now();
  BOOL played = MessageBeep(0);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  std::printf("took_ms %lld\n", static_cast<long long>(took));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Mark("end");
  return played ? 0 : 1;
}
