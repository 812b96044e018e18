// SPDX-License-Identifier: GPL-3.0-or-later
// The headless driver's audio output: it plays to nobody, on time, and keeps
// what it played for tests to read back (headless.h).
#pragma once

#include <memory>

#include "platform/backend/audio.h"

namespace platform::backend {

std::unique_ptr<AudioOutput> OpenRecordingAudioOutput(AudioRender render, void* context);

}  // namespace platform::backend
