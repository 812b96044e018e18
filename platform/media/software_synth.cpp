// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/software_synth.h"

#include <fluidsynth.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/common/never_destroyed.h"
#include "platform/media/media.h"
#include "platform/media/timer_service.h"

namespace platform::media {

namespace {

constexpr int kSynthBlock = 64;  // FluidSynth renders in blocks of 64 frames
// With TimGM6mb the album's song peaks at -18 dBFS over a whole loop at a gain
// of 0.3; here near -6 dBFS, about as loud as the sound effects, with room for
// an effect over its loudest moment.
constexpr double kGain = 1.3;
constexpr float kMuteFadeMs = 5.0f;
// About -90 dB: below the output's least step, the end of a reverb tail.
constexpr float kQuiet = 3e-5f;
constexpr BYTE kChorusDepth = 93;
constexpr int kBlocksAhead = 2;
constexpr int kPolyphony = 64;
// Closer than this to where the block rendered ahead starts, a block follows on.
constexpr int64_t kFollowsNs = 1000000;
// A note due this long before the block it would sound in has lost its place
// in the song (nothing was rendered for a while: a stalled output, one that
// opened late): it is not sounded, while every other message still applies.
// Sounding them all at the first block after half a minute of a held-up
// output started hundreds of voices at once, and FluidSynth stole its 64 from
// each other.
constexpr int64_t kStaleNoteNs = 250000000;

// FluidSynth's errors as its own logger prints them, but not from the audio
// thread, which writes no log: those wait, counted, with the first one's text,
// until a thread that sends messages tells them (TellAudioThreadErrors).
std::atomic<int64_t> g_errors{0};
std::atomic<int64_t> g_untoldErrors{0};
// Guards g_untoldText, and is only ever tried by the audio thread: the teller
// holds it just for a copy.
std::atomic_flag g_untoldTextBusy = ATOMIC_FLAG_INIT;
char g_untoldText[160];

void LogFluidError(int, const char* message, void*) {
  g_errors.fetch_add(1, std::memory_order_relaxed);
  if (!OnAudioThread()) {
    std::fprintf(stderr, "fluidsynth: %s\n", message);
    return;
  }
  if (!g_untoldTextBusy.test_and_set(std::memory_order_acquire)) {
    if (g_untoldErrors.load(std::memory_order_relaxed) == 0) {
      std::strncpy(g_untoldText, message, sizeof g_untoldText - 1);
      g_untoldText[sizeof g_untoldText - 1] = '\0';
    }
    g_untoldTextBusy.clear(std::memory_order_release);
  }
  g_untoldErrors.fetch_add(1, std::memory_order_release);
}

void TellAudioThreadErrors() {
  if (g_untoldErrors.load(std::memory_order_relaxed) == 0) return;
  char text[sizeof g_untoldText];
  while (g_untoldTextBusy.test_and_set(std::memory_order_acquire)) {
  }
  const int64_t count = g_untoldErrors.exchange(0, std::memory_order_acquire);
  std::memcpy(text, g_untoldText, sizeof text);
  g_untoldTextBusy.clear(std::memory_order_release);
  if (count > 0)
    std::fprintf(stderr, "fluidsynth: %s (%lld times while rendering)\n", text, static_cast<long long>(count));
}

class SoftwareSynthPort : public MidiPort {
 public:
  void Send(int64_t dueNs, BYTE status, BYTE data1, BYTE data2) override {
    SoftwareSynth::Instance().Queue(dueNs, status, data1, data2);
  }
  OutputWaker Waker() const override { return &SoftwareSynth::WakeOutput; }
  // A reset on the song's own clock (its end, before it starts again) lets
  // the released notes ring out, as a hardware synthesiser's would: cutting
  // them left a gap of digital silence in the loop.
  void Silence(int64_t dueNs) override {
    if (dueNs == kAtOnce) SoftwareSynth::Instance().QueueSilence();
  }
};

class SoftwareSynthDevice : public MidiDevice {
 public:
  std::string Name() const override { return "Gumleaf Software Synthesizer"; }
  WORD Technology() const override { return MOD_SWSYNTH; }
  std::unique_ptr<MidiPort> Open() override {
    SoftwareSynth::Instance().Start();
    return std::make_unique<SoftwareSynthPort>();
  }
};

}  // namespace

std::unique_ptr<MidiDevice> MakeSoftwareSynthDevice() { return std::make_unique<SoftwareSynthDevice>(); }

SoftwareSynth& SoftwareSynth::Instance() {
  static SoftwareSynth synth;
  return synth;
}

SoftwareSynth::SoftwareSynth() { AudioMixer::Instance(); }

SoftwareSynth::~SoftwareSynth() {
  if (m_loader.joinable()) m_loader.join();
  AudioMixer::Instance().RemoveSource(this);
  if (m_synth) delete_fluid_synth(m_synth);
  if (m_settings) delete_fluid_settings(m_settings);
}

std::vector<std::string>& SoftwareSynth::SoundFontCandidates() {
  // TimGM6mb first: small enough for the program's memory and start-up budget.
  // Never destroyed: the loader may still be looking at it when the process
  // ends, and the statics go before the synthesiser joins it.
  static platform::NeverDestroyed<std::vector<std::string>> candidates{std::vector<std::string>{
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
  }};
  return *candidates;
}

std::string SoftwareSynth::FindSoundFont() {
  for (const std::string& path : SoundFontCandidates())
    if (access(path.c_str(), R_OK) == 0) return path;
  return {};
}

void SoftwareSynth::Start() {
  State idle = State::Idle;
  if (!m_state.compare_exchange_strong(idle, State::Loading)) return;
  m_loader = std::thread{[this] { Load(); }};
}

void SoftwareSynth::Load() {
  pthread_setname_np(pthread_self(), "synth-loader");
  AudioMixer& mixer = AudioMixer::Instance();
  mixer.OpenOutput();
  int sampleRate = mixer.SampleRate();
  mixer.AddSource(this);
  for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  for (int level : {FLUID_PANIC, FLUID_ERR}) fluid_set_log_function(level, LogFluidError, nullptr);
  m_settings = new_fluid_settings();
  if (m_settings) {
    fluid_settings_setnum(m_settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(m_settings, "synth.gain", kGain);
    // The album's song sounds at most 21 voices at once; FluidSynth's 256
    // cost 2 MB and a look at each of them every 64 frames.
    fluid_settings_setint(m_settings, "synth.polyphony", kPolyphony);
    // The whole SoundFont's samples are read (about 5 MB more): loaded on
    // demand, a snare's sample ended in an audible tick.
    m_synth = new_fluid_synth(m_settings);
  }
  if (!m_synth) {
    m_state.store(State::Failed, std::memory_order_release);
    return;
  }
  // Without a SoundFont the synthesiser still runs; it is only silent.
  std::string font = FindSoundFont();
  if (!font.empty()) fluid_synth_sfload(m_synth, font.c_str(), 1);
  // Reading the SoundFont whole leaves megabytes of scratch space free in this
  // thread's heap, where nothing else would use them: they go back now.
  malloc_trim(0);
  // The chorus stays off until a channel asks for it: the song sends none, and
  // rendering its silence was a tenth of the synthesiser's time.
  fluid_synth_chorus_on(m_synth, -1, 0);
  // The audio thread allocates nothing: its buffers are made here.
  const auto chunkFrames = static_cast<size_t>(AudioMixer::kReservedFrames * kBlocksAhead);
  m_ahead.reserve(chunkFrames * 2);
  m_left.resize(chunkFrames);
  m_right.resize(chunkFrames);
  m_state.store(State::Ready, std::memory_order_release);
}

void SoftwareSynth::Queue(int64_t dueNs, BYTE status, BYTE data1, BYTE data2) {
  m_queue.Push(Message{dueNs == kAtOnce ? kAtOnce : dueNs + kOutputLatencyNs, status, data1, data2});
}

void SoftwareSynth::QueueSilence() {
  Queue(kAtOnce, kSilence, 0, 0);
  AudioMixer::Instance().Resync();
}

void SoftwareSynth::WakeOutput() {
  TellAudioThreadErrors();
  AudioMixer::Instance().Wake();
}

void SoftwareSynth::TakeIncoming() {
  const size_t size = m_queue.Size();
  for (; m_scanned < size; ++m_scanned)
    if (m_queue.At(m_scanned).playNs == kAtOnce) m_atOnce = m_scanned + 1;
}

void SoftwareSynth::PopWaiting() {
  m_queue.Pop();
  --m_scanned;
  if (m_atOnce > 0) --m_atOnce;
}

int SoftwareSynth::FrameOfNext(const AudioBlock& block, int64_t blockFirstFrame) const {
  if (m_atOnce > 0) return 0;
  // The FluidSynth block nearest to the message's time: it takes effect from
  // the start of a block, wherever between blocks it is applied.
  double frame = static_cast<double>(m_queue.Front().playNs + m_lateStartNs - block.startNs) / block.nsPerFrame;
  int64_t onGrid =
      std::llround((static_cast<double>(blockFirstFrame) + frame) / kSynthBlock) * kSynthBlock - blockFirstFrame;
  return static_cast<int>(std::clamp<int64_t>(onGrid, 0, block.frames));
}

void SoftwareSynth::Apply(const Message& message) {
  BYTE channel = message.status & 0x0F;
  switch (message.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(m_synth, channel, message.data1); break;
    case 0x90:
      if (message.data2 > 0) {
        m_muting = false;
        m_gain = 1.0f;
      }
      fluid_synth_noteon(m_synth, channel, message.data1, message.data2);
      break;
    case 0xA0: fluid_synth_key_pressure(m_synth, channel, message.data1, message.data2); break;
    case 0xB0:
      if (message.data1 == kChorusDepth && message.data2 > 0) fluid_synth_chorus_on(m_synth, -1, 1);
      fluid_synth_cc(m_synth, channel, message.data1, message.data2);
      break;
    case 0xC0: fluid_synth_program_change(m_synth, channel, message.data1); break;
    case 0xD0: fluid_synth_channel_pressure(m_synth, channel, message.data1); break;
    case 0xE0: fluid_synth_pitch_bend(m_synth, channel, message.data1 | (message.data2 << 7)); break;
    case 0xF0:
      fluid_synth_all_sounds_off(m_synth, -1);
      m_muting = true;
      m_lateStartNs = 0;
      break;
  }
}

void SoftwareSynth::Mix(float* mix, const AudioBlock& block) {
  State state = m_state.load(std::memory_order_acquire);
  if (state == State::Loading) return;  // messages wait for the synthesiser
  TakeIncoming();
  if (state == State::Failed) {
    while (m_scanned > 0) PopWaiting();
    return;
  }
  if (!m_playedBefore) {
    m_playedBefore = true;
    // A song sent while the SoundFont loaded keeps its spacing: it starts
    // late, but whole, until the next silencing reset.
    for (size_t i = 0; i < m_scanned; ++i) {
      const Message& message = m_queue.At(i);
      if (message.playNs == kAtOnce) continue;
      m_lateStartNs = std::max<int64_t>(0, block.startNs - message.playNs);
      break;
    }
  }
  // Each synthesiser call renders two of the output's blocks: after the audio
  // thread's sleep its state has to come back from memory, which costs more
  // than the rendering, so it comes back half as often. The second block's
  // messages have been sent by then (the latency is longer than a block);
  // one sent at once meanwhile waits a block longer. A block that does not
  // follow on (the clock started anew) drops what was rendered ahead.
  const bool follows = m_aheadFrames >= block.frames && std::llabs(block.startNs - m_aheadStartNs) <= kFollowsNs;
  if (!follows) {
    AudioBlock chunk = block;
    chunk.frames = block.frames * kBlocksAhead;
    m_ahead.assign(static_cast<size_t>(chunk.frames) * 2, 0.0f);
    RenderChunk(m_ahead.data(), chunk);
    m_aheadOffset = 0;
    m_aheadFrames = chunk.frames;
    m_aheadStartNs = block.startNs;
  }
  const float* ahead = m_ahead.data() + m_aheadOffset * 2;
  for (size_t i = 0; i < static_cast<size_t>(block.frames) * 2; ++i) mix[i] += ahead[i];
  m_aheadOffset += static_cast<size_t>(block.frames);
  m_aheadFrames -= block.frames;
  m_aheadStartNs += std::llround(block.frames * block.nsPerFrame);
}

void SoftwareSynth::RenderChunk(float* mix, const AudioBlock& chunk) {
  // One FluidSynth call for the chunk, split only where a message falls.
  const int64_t firstFrame = m_renderedFrames;
  int frame = 0;
  while (frame < chunk.frames) {
    while (m_scanned > 0 && FrameOfNext(chunk, firstFrame) <= frame) {
      const Message& message = m_queue.Front();
      const bool noteOn = (message.status & 0xF0) == 0x90 && message.data2 > 0;
      const bool stale = message.playNs != kAtOnce && message.playNs + m_lateStartNs < chunk.startNs - kStaleNoteNs;
      if (!(noteOn && stale)) Apply(message);
      PopWaiting();
    }
    int end = m_scanned == 0 ? chunk.frames : FrameOfNext(chunk, firstFrame);
    Render(mix + static_cast<size_t>(frame) * 2, end - frame, chunk.sampleRate);
    frame = end;
  }
}

void SoftwareSynth::Render(float* mix, int frames, int sampleRate) {
  if (m_left.size() < static_cast<size_t>(frames)) {
    m_left.resize(static_cast<size_t>(frames));
    m_right.resize(static_cast<size_t>(frames));
  }
  fluid_synth_write_float(m_synth, frames, m_left.data(), 0, 1, m_right.data(), 0, 1);
  m_renderedFrames += frames;
  const float fadeStep = 1000.0f / (kMuteFadeMs * static_cast<float>(sampleRate));
  float peak = 0.0f;
  for (int i = 0; i < frames; ++i) {
    peak = std::max({peak, std::fabs(m_left[i]), std::fabs(m_right[i])});
    if (m_muting && m_gain > 0.0f) m_gain = std::max(0.0f, m_gain - fadeStep);
    mix[2 * i] += m_left[i] * m_gain;
    mix[2 * i + 1] += m_right[i] * m_gain;
  }
  // Measured before the fade: a muted tail still has to ring out, or it would
  // be kept through the pause and heard with the next note.
  m_sounding = peak > kQuiet || fluid_synth_get_active_voice_count(m_synth) > 0;
}

int SoftwareSynth::Controller(int channel, int number) {
  int value = -1;
  if (m_synth) fluid_synth_get_cc(m_synth, channel, number, &value);
  return value;
}

int SoftwareSynth::Voices() { return m_synth ? fluid_synth_get_active_voice_count(m_synth) : 0; }

int64_t SoftwareSynth::Errors() { return g_errors.load(std::memory_order_relaxed); }

bool SoftwareSynth::Busy() {
  switch (m_state.load(std::memory_order_acquire)) {
    case State::Loading: return true;
    case State::Ready:
      return m_sounding || m_queue.AnyWaiting();
    default: return false;
  }
}

}  // namespace platform::media
