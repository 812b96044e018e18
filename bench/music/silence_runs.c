// SPDX-License-Identifier: GPL-3.0-or-later
/* Runs of digital silence (every sample of both channels exactly 0) inside a
 * recording of 16-bit stereo at 44100 Hz: between its first and its last
 * sample that is not 0, every run of at least MIN_FRAMES frames, with where it
 * lies. Prints one line a run, then a summary.
 *   silence_runs FILE.raw [MIN_FRAMES]   (default 44: a millisecond) */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const long minFrames = argc > 2 ? atol(argv[2]) : 44;
  FILE* file = fopen(argv[1], "rb");
  if (!file) {
    perror(argv[1]);
    return 66;
  }
  int16_t frame[2];
  long long at = 0, first = -1, last = -1, runStart = -1;
  long long runs = 0, longest = 0;
  /* Runs are only counted once a sound has come, and only when a sound
   * follows them: the lead-in and the tail of the recording are not the song. */
  long long pendingStart = -1, pendingLength = 0;
  while (fread(frame, sizeof frame, 1, file) == 1) {
    const int silent = frame[0] == 0 && frame[1] == 0;
    if (!silent) {
      if (first < 0) first = at;
      if (runStart >= 0 && first < runStart) {
        pendingStart = runStart;
        pendingLength = at - runStart;
      }
      if (pendingStart >= 0 && pendingLength >= minFrames) {
        ++runs;
        if (pendingLength > longest) longest = pendingLength;
        printf("silence of %.2f ms at %.3f s\n", pendingLength / 44.1, pendingStart / 44100.0);
      }
      pendingStart = -1;
      runStart = -1;
      last = at;
    } else if (runStart < 0) {
      runStart = at;
    }
    ++at;
  }
  fclose(file);
  if (first < 0) {
    printf("no sound at all in %.1f s\n", at / 44100.0);
    return 1;
  }
  printf("sound from %.3f s to %.3f s (%.1f s); runs of silence >= %.2f ms inside: %lld (longest %.2f ms)\n",
         first / 44100.0, last / 44100.0, (last - first) / 44100.0, minFrames / 44.1, runs, longest / 44.1);
  return 0;
}
