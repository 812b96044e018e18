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

#ifdef NDEBUG
HoldingUiSharedLock::HoldingUiSharedLock(const char*) : m_outer{nullptr} {}
HoldingUiSharedLock::~HoldingUiSharedLock() = default;
void AssertMayWaitForUiThread(const char*) {}
#else
namespace {
// The innermost lock this thread holds that the UI thread takes too.
thread_local const char* t_uiSharedLock = nullptr;
}  // namespace

// The outer scope's name is kept in m_outer and put back by the destructor, so nested scopes must
// end in reverse order, on the thread that opened them.
HoldingUiSharedLock::HoldingUiSharedLock(const char* lock) : m_outer{t_uiSharedLock} { t_uiSharedLock = lock; }
HoldingUiSharedLock::~HoldingUiSharedLock() { t_uiSharedLock = m_outer; }

void AssertMayWaitForUiThread(const char* caller) {
  // The name is thread-local, so locks declared by other threads do not matter here.
  if (!t_uiSharedLock) return;
  std::fprintf(stderr, "gumleaf: %s would wait for the UI thread while holding %s, which the UI thread takes too\n",
               caller, t_uiSharedLock);
  std::abort();
}
#endif

void ClaimUiThread() {
  if (uiThread.load(std::memory_order_relaxed) != std::thread::id{}) return;
  std::thread::id unclaimed{};
  // Two threads can both get past the load above; the exchange lets only the first one store its
  // id, and a claim is not moved afterwards.
  uiThread.compare_exchange_strong(unclaimed, std::this_thread::get_id());
}

bool OnUiThread() {
  // Relaxed order is enough, because only the id itself is compared and no other data is read on
  // the strength of it.
  std::thread::id ui = uiThread.load(std::memory_order_relaxed);
  return ui == std::thread::id{} || ui == std::this_thread::get_id();
}

void AssertUiThread(const char* area) {
  if (OnUiThread()) return;
  std::fprintf(stderr, "gumleaf: %s was called from a thread other than the UI thread\n", area);
  std::abort();
}

}  // namespace platform
