// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/program/app/audio_recording.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

AudioRecording::AudioRecording(std::string pipePath) : m_path{std::move(pipePath)} {
  // Opening for both directions returns at once on Linux instead of waiting for the player. If the
  // pipe can't be made, m_pipe stays -1, no thread starts and the recording stays empty.
  if (mkfifo(m_path.c_str(), 0600) == 0) m_pipe = open(m_path.c_str(), O_RDWR | O_NONBLOCK);
  if (m_pipe >= 0) m_reader = std::thread{[this] { Read(); }};
}

// The reader is joined before the pipe is closed, so it never polls a closed descriptor.
AudioRecording::~AudioRecording() {
  m_stopping = true;
  if (m_reader.joinable()) m_reader.join();
  if (m_pipe >= 0) close(m_pipe);
  unlink(m_path.c_str());
}

std::vector<std::string> AudioRecording::Environment() const {
  return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + m_path};
}

int64_t AudioRecording::Frames() const {
  std::lock_guard lock{m_mutex};
  return static_cast<int64_t>(m_bytes.size() / 4);
}

RawAudio AudioRecording::Audio() const {
  RawAudio audio;
  std::lock_guard lock{m_mutex};
  // Whole frames only: 10 bytes are 2 frames, thus 4 samples, and the last 2 bytes wait for their
  // frame to fill up.
  audio.samples.resize(m_bytes.size() / 4 * 2);
  for (size_t i = 0; i < audio.samples.size(); ++i)
    audio.samples[i] = static_cast<int16_t>(static_cast<uint8_t>(m_bytes[2 * i]) | (m_bytes[2 * i + 1] << 8));
  return audio;
}

void AudioRecording::Read() {
  char buffer[16384];
  pollfd ready{m_pipe, POLLIN, 0};
  while (!m_stopping) {
    // The 20 ms limit lets the loop see m_stopping even in a silence.
    if (poll(&ready, 1, 20) <= 0) continue;
    ssize_t count = read(m_pipe, buffer, sizeof buffer);
    if (count <= 0) continue;
    std::lock_guard lock{m_mutex};
    m_bytes.insert(m_bytes.end(), buffer, buffer + count);
  }
}

}  // namespace e2e
