// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/sound_effects.h"

#include "settings/album_settings.h"

// Checks the effects setting first, then finds the instance through the window and starts the WAVE
// resource named at the effect's index.
void PlayEffect(HWND window, SoundEffect effect) {
  if (!albumSettings.EffectsOn()) return;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(window, GWL_HINSTANCE)));
  PlaySoundA(SoundEffectNames[effect], instance, SND_RESOURCE | SND_ASYNC);
}
