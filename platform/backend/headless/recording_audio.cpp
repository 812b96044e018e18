// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a block every block's time on a thread of its own, as a sound card
// asks for one, and appends it to the process's recording; a paused output
// records silence meanwhile, as a paused device plays it.
#include "platform/backend/backend.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/common/never_destroyed.h"

namespace platform::backend {
namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 441;  // 10 ms a block, finer than the SDL driver's 20 ms
// A test's worth: a process that plays on and on keeps its first minute.
constexpr size_t kMaxRecordedSamples = size_t{60} * kRate * 2;

struct Recording {
  std::mutex mutex;
  std::vector<int16_t> samples;
};

Recording& TheRecording() {
  static NeverDestroyed<Recording> recording;
  return *recording;
}

void Record(const int16_t* samples, size_t count) {
  Recording& recording = TheRecording();
  std::lock_guard lock{recording.mutex};
  count = std::min(count, kMaxRecordedSamples - std::min(kMaxRecordedSamples, recording.samples.size()));
  recording.samples.insert(recording.samples.end(), samples, samples + count);
}

class RecordingAudioOutput final : public AudioOutput {
 public:
  RecordingAudioOutput(AudioRender render, void* context) : m_render{render}, m_context{context} {
    m_thread = std::thread{[this] { Run(); }};
  }
  ~RecordingAudioOutput() override {
    {
      std::lock_guard lock{m_stopMutex};
      m_stopping = true;
    }
    m_stop.notify_one();
    m_thread.join();
  }
  RecordingAudioOutput(const RecordingAudioOutput&) = delete;
  RecordingAudioOutput& operator=(const RecordingAudioOutput&) = delete;

  int SampleRate() const override { return kRate; }
  int BufferFrames() const override { return kFrames; }
  // Waits for a block being rendered, as a device's lock does: a resume that
  // crosses a pause under way comes after it.
  void SetPaused(bool paused) override {
    std::lock_guard lock{m_deviceMutex};
    m_paused = paused;
  }
  bool Paused() const override {
    std::lock_guard lock{m_deviceMutex};
    return m_paused;
  }

 private:
  void Run() {
    pthread_setname_np(pthread_self(), "headless-audio");
    std::vector<int16_t> block(static_cast<size_t>(kFrames) * 2);
    const auto period = std::chrono::microseconds{1000000LL * kFrames / kRate};
    auto deadline = std::chrono::steady_clock::now();
    for (;;) {
      {
        // Absolute deadlines: the blocks keep the sample rate's pace without drift.
        std::unique_lock lock{m_stopMutex};
        if (m_stop.wait_until(lock, deadline, [this] { return m_stopping; })) return;
      }
      deadline += period;
      {
        std::lock_guard lock{m_deviceMutex};
        if (m_paused)
          std::fill(block.begin(), block.end(), int16_t{0});
        else
          m_render(m_context, block.data(), kFrames);
      }
      Record(block.data(), block.size());
    }
  }

  AudioRender m_render;
  void* m_context;
  // Recursive: render may pause its own output.
  mutable std::recursive_mutex m_deviceMutex;
  bool m_paused{false};
  std::mutex m_stopMutex;
  std::condition_variable m_stop;
  bool m_stopping{false};
  std::thread m_thread;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenRecordingAudioOutput(AudioRender render, void* context) {
  return std::make_unique<RecordingAudioOutput>(render, context);
}

}  // namespace platform::backend

namespace platform::headless {

std::vector<int16_t> RecordedAudio() {
  backend::Recording& recording = backend::TheRecording();
  std::lock_guard lock{recording.mutex};
  return recording.samples;
}

void ForgetRecordedAudio() {
  backend::Recording& recording = backend::TheRecording();
  std::lock_guard lock{recording.mutex};
  recording.samples.clear();
}

}  // namespace platform::headless
