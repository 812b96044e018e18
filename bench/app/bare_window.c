// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the album's first frame: a bare SDL2 window of the
// screen's size, filled with one colour and shown, until it is ended.
#include <SDL.h>

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO)) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                        SDL_WINDOW_BORDERLESS);
  if (!window) return 1;
  SDL_Event event;
  for (int painted = 0;;) {
    if (!painted) {
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      if (!surface) return 1;
      SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0x40, 0x90, 0xd0));
      SDL_UpdateWindowSurface(window);
      painted = 1;
    }
    if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
