// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>
#include <string>

namespace platform::backend {
namespace {

std::mutex driverMutex;
// Never destroyed: a program's static objects release their cursors, windows
// and DCs at exit, after every ordinary static of the layer may be gone.
Driver* driver{nullptr};

template <typename Entry>
const Entry* EntryNamed(const char* name, std::span<const Entry> table) {
  for (const Entry& entry : table)
    if (std::strcmp(name, entry.name) == 0) return &entry;
  return nullptr;
}

// The entry the environment variable names; null when it is unset or empty.
// A name the table lacks ends the process: a slip of the keyboard must not
// quietly run something else. _Exit, because the static objects' destructors
// would come back into the layer, whose driver lock may be held here.
template <typename Entry>
const Entry* EntryChosenBy(const char* variable, std::span<const Entry> table) {
  const char* name = std::getenv(variable);
  if (!name || !*name) return nullptr;
  if (const Entry* entry = EntryNamed(name, table)) return entry;
  std::string known;
  for (const Entry& entry : table) known += std::string(known.empty() ? "" : ", ") + entry.name;
  std::fprintf(stderr, "%s=%s is unknown; the known ones are: %s\n", variable, name, known.c_str());
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

bool SelectDriver(const char* name) {
  std::lock_guard lock{driverMutex};
  if (driver) return false;
  const DriverEntry* entry = EntryNamed(name, LinkedDrivers());
  if (entry) driver = entry->create().release();
  return driver != nullptr;
}

Driver& CurrentDriver() {
  std::lock_guard lock{driverMutex};
  if (!driver) {
    const DriverEntry* chosen = EntryChosenBy("GUMLEAF_BACKEND", LinkedDrivers());
    driver = (chosen ? *chosen : LinkedDrivers().front()).create().release();
  }
  return *driver;
}

std::unique_ptr<AudioOutput> OpenChosenAudioOutput(AudioRender render, void* context) {
  if (const AudioOutputEntry* chosen = EntryChosenBy("GUMLEAF_AUDIO", LinkedAudioOutputs()))
    return chosen->open(render, context);
  return CurrentDriver().OpenAudioOutput(render, context);
}

void ShutdownDriver() {
  std::lock_guard lock{driverMutex};
  delete driver;
  driver = nullptr;
}

}  // namespace platform::backend
