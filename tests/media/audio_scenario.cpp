// Plays one scenario through the real audio output and prints, for each step,
// how many frames had gone out by then: "name frames".
//   audio_scenario note       a piano note, then midiOutReset
//   audio_scenario nofont     a note on a synthesiser without a SoundFont
//   audio_scenario effects    one effect cut off by the next
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/testing.h"
#include "platform/resources/resources.h"
#include "platform/win32.h"

namespace hooks = platform::media::testing;

namespace {

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds{ms}); }
void Mark(const char* name) { std::printf("%s %lld\n", name, static_cast<long long>(hooks::RenderedFrames())); }

// A RIFF WAVE file like the program's effects: PCM, mono, 22050 Hz, 8 bits.
std::vector<unsigned char> Tone(double hz, double seconds) {
  const uint32_t rate = 22050, count = static_cast<uint32_t>(rate * seconds);
  auto le = [](std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  std::vector<unsigned char> wave{'R', 'I', 'F', 'F'};
  le(wave, 36 + count, 4);
  for (char c : std::string{"WAVEfmt "}) wave.push_back(c);
  le(wave, 16, 4), le(wave, 1, 2), le(wave, 1, 2), le(wave, rate, 4), le(wave, rate, 4), le(wave, 1, 2), le(wave, 8, 2);
  for (char c : std::string{"data"}) wave.push_back(c);
  le(wave, count, 4);
  for (uint32_t i = 0; i < count; ++i)
    wave.push_back(static_cast<unsigned char>(128 + 100 * std::sin(2 * M_PI * hz * i / rate)));
  return wave;
}

int Note(bool withFont) {
  if (!withFont) hooks::SoundFontCandidates() = {"/nonexistent/none.sf2"};
  HMIDIOUT out = nullptr;
  if (midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return 1;
  midiOutShortMsg(out, 0xC0);
  Wait(300);
  Mark("on");
  midiOutShortMsg(out, 0x00643C90);  // middle C, velocity 100, held
  Wait(500);
  Mark("reset");
  midiOutReset(out);
  Wait(400);
  midiOutClose(out);
  Mark("end");
  return 0;
}

int Effects() {
  static const std::vector<unsigned char> low = Tone(440, 0.5), high = Tone(1000, 0.1);
  static const platform::ResourceEntry table[] = {
      {"WAVE", "LowWAVE", low.data(), low.size()},
      {"WAVE", "HighWAVE", high.data(), high.size()},
  };
  platform::RegisterResources(table, 2);
  if (PlaySoundA("MissingWAVE", nullptr, SND_RESOURCE | SND_ASYNC)) return 2;
  Wait(100);
  Mark("low");
  if (!PlaySoundA("lowwave", nullptr, SND_RESOURCE | SND_ASYNC)) return 3;
  Wait(200);
  Mark("high");
  if (!PlaySoundA("HighWAVE", nullptr, SND_RESOURCE | SND_ASYNC)) return 4;
  Wait(500);
  Mark("end");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario = argc > 1 ? argv[1] : "";
  if (scenario == "note") return Note(true);
  if (scenario == "nofont") return Note(false);
  if (scenario == "effects") return Effects();
  std::fprintf(stderr, "usage: audio_scenario note|nofont|effects\n");
  return 64;
}
