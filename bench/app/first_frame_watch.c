// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program on an X server and watches the screen from outside it,
// taking the whole root window through shared memory about every millisecond.
// Prints, in milliseconds from the start: the first frame that differs from
// the screen before the start, and the first frame that already looks as the
// screen does once it has settled (no change for the settling time), and how
// many different frames came. With --save, the first frame goes to FILE as a
// PPM picture.
// Usage: first_frame_watch SETTLE_MS [--save FILE] -- PROGRAM [ARGUMENT...]
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MaxFrames = 48, GiveUpMs = 5000 };

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void SavePpm(const char* path, const unsigned char* pixels, const XImage* image) {
  FILE* file = fopen(path, "wb");
  if (!file) return;
  fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const unsigned char* p = pixels + (size_t)y * image->bytes_per_line + (size_t)x * 4;
      const unsigned char rgb[3] = {p[2], p[1], p[0]};  // 24-bit depth in 32-bit BGRX
      fwrite(rgb, 1, 3, file);
    }
  fclose(file);
}

int main(int argc, char** argv) {
  const char* save = NULL;
  int rest = 2;
  if (argc > 4 && !strcmp(argv[2], "--save")) {
    save = argv[3];
    rest = 4;
  }
  if (argc < rest + 2 || strcmp(argv[rest], "--")) {
    fprintf(stderr, "usage: %s SETTLE_MS [--save FILE] -- PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  const double settleMs = atof(argv[1]);
  Display* display = XOpenDisplay(NULL);
  if (!display || !XShmQueryExtension(display) || DefaultDepth(display, DefaultScreen(display)) != 24) {
    fprintf(stderr, "first_frame_watch: no X display of depth 24 with shared memory images\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XShmSegmentInfo segment;
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                  NULL, &segment, width, height);
  const size_t size = (size_t)image->bytes_per_line * image->height;
  segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
  segment.readOnly = False;
  XShmAttach(display, &segment);
  shmctl(segment.shmid, IPC_RMID, NULL);

  // Frame 0 is the screen before the start; every later one differs from the one before.
  unsigned char* frames[MaxFrames];
  double times[MaxFrames];
  int count = 0;
  XShmGetImage(display, root, image, 0, 0, AllPlanes);
  frames[count] = malloc(size);
  memcpy(frames[count], image->data, size);
  times[count++] = 0;

  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[rest + 1], argv + rest + 1);
    _exit(127);
  }
  double lastChange = start;
  for (;;) {
    const double now = NowMs();
    if (now - lastChange > settleMs && count > 1) break;
    if (now - start > GiveUpMs) break;
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    if (memcmp(image->data, frames[count - 1], size)) {
      lastChange = NowMs();
      if (count == MaxFrames) {
        // Past the limit only the newest counts, as the settled screen.
        memcpy(frames[count - 1], image->data, size);
        times[count - 1] = lastChange - start;
      } else {
        frames[count] = malloc(size);
        memcpy(frames[count], image->data, size);
        times[count++] = lastChange - start;
      }
    }
    usleep(500);
  }
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  if (count < 2) {
    fprintf(stderr, "first_frame_watch: nothing appeared within %d ms\n", GiveUpMs);
    return 1;
  }
  if (save) SavePpm(save, frames[1], image);
  int whole = 1;
  while (memcmp(frames[whole], frames[count - 1], size)) ++whole;
  printf("%.1f %.1f %d\n", times[1], times[whole], count - 1);
  return 0;
}
