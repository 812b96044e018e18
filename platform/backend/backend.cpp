// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform::backend {
namespace {

std::mutex driverMutex;
// Never destroyed: a program's static objects release their cursors, windows
// and DCs at exit, after every ordinary static of the layer may be gone.
Driver* driver{nullptr};

struct DriverEntry {
  const char* name;
  std::unique_ptr<Driver> (*create)();
};

// The backends the layer is built with; the first is the default.
constexpr DriverEntry kDrivers[] = {
    {"sdl", &CreateSdlDriver},
    {"headless", &CreateHeadlessDriver},
};

struct AudioOutputEntry {
  const char* name;
  std::unique_ptr<AudioOutput> (*open)(AudioRender render, void* context);
};

// The audio outputs GUMLEAF_AUDIO may name; without it the driver's own plays.
constexpr AudioOutputEntry kAudioOutputs[] = {
    {"sdl", &OpenSdlAudioOutput},
    {"headless", &OpenRecordingAudioOutput},
};

template <typename Entry, size_t Count>
const Entry* EntryNamed(const char* name, const Entry (&table)[Count]) {
  for (const Entry& entry : table)
    if (std::strcmp(name, entry.name) == 0) return &entry;
  return nullptr;
}

// The entry the environment variable names; null when it is unset or empty.
// A name the table lacks ends the process: a slip of the keyboard must not
// quietly run something else. _Exit, because the static objects' destructors
// would come back into the layer, whose driver lock may be held here.
template <typename Entry, size_t Count>
const Entry* EntryChosenBy(const char* variable, const Entry (&table)[Count]) {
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
  const DriverEntry* entry = EntryNamed(name, kDrivers);
  if (entry) driver = entry->create().release();
  return driver != nullptr;
}

Driver& CurrentDriver() {
  std::lock_guard lock{driverMutex};
  if (!driver) {
    const DriverEntry* chosen = EntryChosenBy("GUMLEAF_BACKEND", kDrivers);
    driver = (chosen ? *chosen : kDrivers[0]).create().release();
  }
  return *driver;
}

std::unique_ptr<AudioOutput> OpenChosenAudioOutput(AudioRender render, void* context) {
  if (const AudioOutputEntry* chosen = EntryChosenBy("GUMLEAF_AUDIO", kAudioOutputs))
    return chosen->open(render, context);
  return CurrentDriver().OpenAudioOutput(render, context);
}

void ShutdownDriver() {
  std::lock_guard lock{driverMutex};
  delete driver;
  driver = nullptr;
}

}  // namespace platform::backend
