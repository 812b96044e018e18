// Whether SDL has anything to deliver, asked without pumping its events: the
// idle loop looks a hundred times a second, and each pump is a round of reads
// on the display connection that mostly find nothing.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::backend {

class DisplayConnection {
 public:
  void Attach(SDL_Window* window);
  // True when an event waits in SDL's queue or the X display's, when the
  // display connection has something to read, or when SDL's own timed work
  // (screen saver, delayed focus changes, signals) is due for a pump.
  bool HasSomethingToRead();
  void NotePumped();

 private:
  int m_fd{-1};  // -1: not X (or unknown): always pump
  void* m_display{nullptr};
  uint64_t m_lastPumpMs{0};
};

}  // namespace platform::backend
