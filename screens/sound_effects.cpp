#include "screens/sound_effects.h"

void PlayEffect(HWND window, SoundEffect effect) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(window, GWL_HINSTANCE)));
  PlaySoundA(SoundEffectNames[effect], instance, SND_RESOURCE | SND_ASYNC);
}
