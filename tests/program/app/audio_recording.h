// SPDX-License-Identifier: GPL-3.0-or-later
// What the program plays, as SDL's disk driver writes it (44100 Hz, 16 bits,
// stereo), through a named pipe read on a thread of its own. The pipe is held
// open for writing here as well, so the output closing for a silence and
// opening again neither ends the recording nor starts it afresh.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/raw_audio.h"

namespace e2e {

class AudioRecording {
 public:
  // Makes the pipe at `pipePath` (in the program's directory) and starts reading.
  explicit AudioRecording(std::string pipePath);
  ~AudioRecording();
  AudioRecording(const AudioRecording&) = delete;
  AudioRecording& operator=(const AudioRecording&) = delete;

  // The variables that send the program's sound here.
  std::vector<std::string> Environment() const;
  // Frames recorded so far: where in the recording this moment falls.
  int64_t Frames() const;
  RawAudio Audio() const;

 private:
  void Read();

  std::string m_path;
  int m_pipe{-1};
  std::atomic<bool> m_stopping{false};
  mutable std::mutex m_mutex;
  std::vector<char> m_bytes;
  std::thread m_reader;
};

}  // namespace e2e
