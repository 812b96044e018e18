// SPDX-License-Identifier: GPL-3.0-or-later
// What the headless driver brings besides its screen: an audio output that
// records on time, and an interface font of fixed metrics.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/win32.h"

namespace {

using namespace std::chrono_literals;
namespace backend = platform::backend;
namespace headless = platform::headless;

// Waits up to two seconds for `done`.
template <typename Done>
bool Eventually(Done done) {
  auto end = std::chrono::steady_clock::now() + 2s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Renders a steady value, and pauses its own output once it has rendered `pauseAfter` blocks.
struct SteadySource {
  std::atomic<int16_t> value{1000};
  int pauseAfter{-1};
  std::atomic<int> blocks{0};
  std::atomic<backend::AudioOutput*> output{nullptr};

  static void Render(void* context, int16_t* samples, int frames) {
    auto* self = static_cast<SteadySource*>(context);
    std::fill_n(samples, frames * 2, self->value.load());
    if (++self->blocks == self->pauseAfter) self->output.load()->SetPaused(true);
  }
};

backend::Driver& Headless() {
  EXPECT_TRUE(headless::Use());
  return backend::CurrentDriver();
}

TEST(HeadlessAudio, RecordsWhatItRendersThenSilenceWhilePausedAndNothingOnceClosed) {
  headless::ForgetRecordedAudio();
  SteadySource source;
  source.pauseAfter = 3;
  std::unique_ptr<backend::AudioOutput> output = Headless().OpenAudioOutput(&SteadySource::Render, &source);
  ASSERT_TRUE(output);
  source.output = output.get();
  EXPECT_EQ(output->SampleRate(), 44100);
  const size_t block = static_cast<size_t>(output->BufferFrames()) * 2;

  // The render that paused its own output came back, and silence follows it.
  ASSERT_TRUE(Eventually([&] { return headless::RecordedAudio().size() >= 5 * block; }));
  EXPECT_TRUE(output->Paused());
  EXPECT_EQ(source.blocks.load(), 3) << "a paused output renders no more";
  std::vector<int16_t> recorded = headless::RecordedAudio();
  EXPECT_TRUE(std::all_of(recorded.begin(), recorded.begin() + 3 * block, [](int16_t s) { return s == 1000; }));
  EXPECT_TRUE(std::all_of(recorded.begin() + 3 * block, recorded.end(), [](int16_t s) { return s == 0; }));

  source.value = -7;
  output->SetPaused(false);
  ASSERT_TRUE(Eventually([&] { return source.blocks.load() >= 5; }));
  output.reset();
  recorded = headless::RecordedAudio();
  EXPECT_EQ(recorded.back(), -7);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(headless::RecordedAudio().size(), recorded.size()) << "a closed output records nothing";
}

TEST(HeadlessAudio, KeepsThePaceOfItsSampleRate) {
  SteadySource source;
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<backend::AudioOutput> output = Headless().OpenAudioOutput(&SteadySource::Render, &source);
  std::this_thread::sleep_for(200ms);
  int blocks = source.blocks.load();
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  output.reset();
  // A block every 10 ms: never ahead of time; behind only as far as a busy machine holds the thread back.
  EXPECT_LE(blocks, elapsed * 100 + 2);
  EXPECT_GE(blocks, elapsed * 100 / 2);
}

// The layer's sounds reach the driver's output: the beep, through the mixer.
TEST(HeadlessAudio, TheMixerPlaysOnTheCurrentDriversOutput) {
  Headless();
  headless::ForgetRecordedAudio();
  MessageBeep(MB_OK);
  EXPECT_TRUE(Eventually([] {
    std::vector<int16_t> recorded = headless::RecordedAudio();
    return std::any_of(recorded.begin(), recorded.end(), [](int16_t s) { return std::abs(s) > 2000; });
  }));
}

TEST(HeadlessFont, EveryCharacterIsOneAdvanceAndInksABox) {
  backend::Driver& driver = Headless();
  const backend::TextFont* font = driver.InterfaceFont(backend::kInterfaceFontPixels);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(driver.InterfaceFont(backend::kInterfaceFontPixels), font) << "kept, not made anew";
  EXPECT_EQ(driver.InterfaceFont(0), nullptr);
  const int advance = font->Width("x");
  ASSERT_GT(advance, 2);
  EXPECT_GT(font->Height(), backend::kInterfaceFontPixels);

  struct Case {
    std::string text;
    int characters;
  };
  for (const Case& c : {Case{"", 0}, Case{"Ab", 2}, Case{"a b", 3}, Case{"\xC3\xA9t\xC3\xA9", 3}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(font->Width(c.text), c.characters * advance);
    backend::TextBitmap bitmap = font->Render(c.text);
    EXPECT_EQ(bitmap.width, c.characters * advance);
    EXPECT_EQ(bitmap.height, font->Height());
  }

  // Ink in the middle of each letter's box, none in the space nor between letters.
  backend::TextBitmap bitmap = font->Render("a b");
  auto inked = [&](int x) {
    for (int y = 0; y < bitmap.height; ++y)
      if (bitmap.coverage[static_cast<size_t>(y * bitmap.width + x)]) return true;
    return false;
  };
  EXPECT_TRUE(inked(advance / 2));
  EXPECT_FALSE(inked(advance + advance / 2)) << "the space";
  EXPECT_TRUE(inked(2 * advance + advance / 2));
  EXPECT_FALSE(inked(0));
  EXPECT_FALSE(inked(advance - 1));
}

}  // namespace
