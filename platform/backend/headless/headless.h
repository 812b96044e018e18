// SPDX-License-Identifier: GPL-3.0-or-later
// The headless driver's side door for tests: no display, events are injected,
// and what was presented can be read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::headless {

// Selects the headless driver for this process (before any window exists).
bool Use();

void InjectEvent(const backend::Event& event);
void MoveMouse(int x, int y);
void PressButton(backend::MouseButton button, bool down);
void PressKey(UINT virtualKey, bool down, unsigned modifiers = 0, bool repeat = false);
void SetFocus(bool gained);
void RequestClose();
void EndSession();

// The presented picture (0x00RRGGBB), as the display would show it, in the
// screen's own coordinates.
uint32_t PresentedPixel(int x, int y);
int PresentCount();
// The screen's size and title as the display would show them.
SIZE ScreenSize();
std::string ScreenTitle();
// Whether the display would give the screen the desktop's frame.
bool ScreenDecorated();

// The pointer as the display shows it.
POINT PointerPosition();
bool PointerShapeVisible();  // a shape is set and it is not hidden
backend::NativeCursor* PointerShape();
std::optional<RECT> Confinement();
bool ScreenShown();
bool Minimized();
int RaiseCount();

// What the audio output played since the process began or the last
// ForgetRecordedAudio: 44100 Hz interleaved stereo, silence while paused.
std::vector<int16_t> RecordedAudio();
void ForgetRecordedAudio();

}  // namespace platform::headless
