// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/common/ui_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {
namespace {

// Trivially destructible: the program's statics, going at exit, still ask.
std::atomic<std::thread::id> uiThread{};

}  // namespace

void ClaimUiThread() {
  if (uiThread.load(std::memory_order_relaxed) != std::thread::id{}) return;
  std::thread::id unclaimed{};
  uiThread.compare_exchange_strong(unclaimed, std::this_thread::get_id());
}

bool OnUiThread() {
  std::thread::id ui = uiThread.load(std::memory_order_relaxed);
  return ui == std::thread::id{} || ui == std::this_thread::get_id();
}

void AssertUiThread(const char* area) {
  if (OnUiThread()) return;
  std::fprintf(stderr, "gumleaf: %s was called from a thread other than the UI thread\n", area);
  std::abort();
}

}  // namespace platform
