// SPDX-License-Identifier: GPL-3.0-or-later
// The six short sounds that acknowledge the child's actions, played from the
// program's WAVE resources without waiting.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win32.h"

enum SoundEffect : int32_t {
  SoundClear = 0,
  SoundFlip = 1,
  SoundPeel = 2,
  SoundRemove = 3,
  SoundStick = 4,
  SoundSelect = 5,
};

inline constexpr std::array<const char*, 6> SoundEffectNames{
    "ClearWAVE", "FlipWAVE", "PeelWAVE", "RemoveWAVE", "StickWAVE", "SelectWAVE",
};

// Any window of the program will do: it only leads to the program's instance.
// A new effect cuts off the one playing; failures stay silent.
void PlayEffect(HWND window, SoundEffect effect);
