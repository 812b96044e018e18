// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/block_clock.h"

#include <algorithm>

namespace platform::media {

int64_t BlockClock::NextBlockStart(int64_t wallStartNs, int frames, int sampleRate, bool resumed) {
  // A driver slower than the wall clock (SDL's disk driver sleeps a whole
  // buffer after each write, and longer under load; a sound card after a
  // stall) hears the song later but whole: its messages wait longer in the
  // queue, until the output next pauses. One that runs ahead is drawn back.
  auto now = [&] { return m_startNs + m_frames * 1000000000 / sampleRate; };
  const int64_t lead = now() - wallStartNs;
  if (resumed || lead > kMaxLeadNs) {
    m_startNs = wallStartNs;
    m_frames = 0;
  } else if (lead > 0) {
    const int64_t blockNs = int64_t{frames} * 1000000000 / sampleRate;
    m_startNs -= std::min(lead, std::max<int64_t>(1, blockNs * kSlewPpm / 1000000));
  }
  const int64_t start = now();
  m_frames += frames;
  m_startNs += m_frames / sampleRate * 1000000000;
  m_frames %= sampleRate;
  return start;
}

}  // namespace platform::media
