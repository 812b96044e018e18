// SPDX-License-Identifier: GPL-3.0-or-later
/* A bare thread that sleeps to absolute deadlines PERIOD_MS apart and does
 * nothing else, scheduled as the album's timer thread is: the floor under any
 * thread that wakes that often. Prints its processor use and wake-ups.
 *   sleep_loop PERIOD_MS SECONDS */
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Seconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 3) return 64;
  long long periodNs = atoll(argv[1]) * 1000000LL;
  double seconds = atof(argv[2]);
  struct sched_param priority = {sched_get_priority_min(SCHED_FIFO)};
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
  struct timespec due;
  clock_gettime(CLOCK_MONOTONIC, &due);
  double cpuBefore = Seconds(CLOCK_THREAD_CPUTIME_ID), wallBefore = Seconds(CLOCK_MONOTONIC);
  long long wakes = (long long)(seconds * 1e9 / periodNs);
  for (long long i = 0; i < wakes; ++i) {
    long long ns = due.tv_nsec + periodNs;
    due.tv_sec += ns / 1000000000LL;
    due.tv_nsec = ns % 1000000000LL;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, NULL) == EINTR) {
    }
  }
  double wall = Seconds(CLOCK_MONOTONIC) - wallBefore;
  printf("%.3f %.0f\n", 100 * (Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore) / wall, wakes / wall);
  return 0;
}
