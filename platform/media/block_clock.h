// SPDX-License-Identifier: GPL-3.0-or-later
// Where each block of the audio output lies on the monotonic clock, the clock
// the song's messages are stamped with. The frames played are the clock: each
// block starts where the last ended, so the intervals heard are the intervals
// sent, whatever the driver's wake-ups.
#pragma once

#include <cstdint>

namespace platform::media {

class BlockClock {
 public:
  // Ahead of the wall clock by more than this, the clock is set back: the
  // timer's batch may not yet have sent what such a block needs.
  static constexpr int64_t kMaxLeadNs = 4000000;
  // Drawn back towards the wall clock at most this fast (parts per million),
  // a change of tempo nobody hears, far within the synthesiser's grid.
  static constexpr int64_t kSlewPpm = 500;

  // The start of the next block of `frames`, given where the wall clock
  // would put it; resumed: the first block after opening or a pause, which
  // starts where the wall clock says.
  int64_t NextBlockStart(int64_t wallStartNs, int frames, int sampleRate, bool resumed);

 private:
  // Frames counted from a moment; whole seconds are folded into the moment.
  int64_t m_startNs{0};
  int64_t m_frames{0};
};

}  // namespace platform::media
