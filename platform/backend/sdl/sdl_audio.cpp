// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cstdlib>

#include "platform/backend/sdl/sdl_driver.h"

namespace platform::backend {

namespace {

constexpr int kRate = 44100;
// 20 ms exactly: an effect is heard within a block, the audio thread wakes
// fifty times a second, and SDL's disk driver, which paces itself in whole
// milliseconds, sleeps a block's exact time.
constexpr int kFrames = 882;

struct RenderTarget {
  AudioRender render;
  void* context;
};

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void Callback(void* userdata, Uint8* stream, int bytes) {
  auto* target = static_cast<RenderTarget*>(userdata);
  target->render(target->context, reinterpret_cast<int16_t*>(stream), bytes / 4);
}

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput(SDL_AudioDeviceID device, SDL_AudioSpec format, std::unique_ptr<RenderTarget> target)
      : m_device{device}, m_spec{format}, m_target{std::move(target)} {
    SDL_PauseAudioDevice(m_device, 0);
  }
  ~SdlAudioOutput() override {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  int SampleRate() const override { return m_spec.freq; }
  int BufferFrames() const override { return m_spec.samples; }
  // SDL's device lock is recursive, so the audio callback may pause its own device.
  void SetPaused(bool paused) override { SDL_PauseAudioDevice(m_device, paused ? 1 : 0); }
  bool Paused() const override { return SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PAUSED; }

 private:
  SDL_AudioDeviceID m_device;
  SDL_AudioSpec m_spec;
  std::unique_ptr<RenderTarget> m_target;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioRender render, void* context) {
  // Without a sound card ALSA explains so on stderr, line after line; we fall back instead.
  snd_lib_error_set_handler(QuietAlsaError);
  // SDL asks PulseAudio for a buffer of one block (15-20 ms), which a busy
  // machine overruns: a late moment of the audio thread or of the server's
  // own was an underrun, several a minute. Three blocks leave 40 ms to spare;
  // the callbacks still come a block apart. A latency the user set stays.
  setenv("PULSE_LATENCY_MSEC", "60", 0);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto target = std::make_unique<RenderTarget>(RenderTarget{render, context});
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kFrames;
  want.callback = Callback;
  want.userdata = target.get();
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device && !std::getenv("SDL_AUDIODRIVER")) {
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (!device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioOutput>(device, have, std::move(target));
}

}  // namespace platform::backend
