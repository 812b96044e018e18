// SPDX-License-Identifier: GPL-3.0-or-later
// What the SDL driver asks of the X server and its window manager directly,
// where SDL's own calls fall short. Every function is harmless on other video
// drivers (it does nothing and says so).
#pragma once

#include <SDL.h>

#include <optional>

namespace platform::backend::x11 {

// For a window-system message that changes the keyboard focus of the window
// (as SDL's X11 backend takes notice of it): whether the window has it now.
std::optional<bool> FocusChangeOf(const SDL_SysWMmsg* message);

// Asks a running EWMH window manager to restore, raise and focus the window,
// as a pager or task bar does (window managers honour those requests, where
// they may refuse or postpone an application's own). False when there is no
// such window manager, or no X11.
bool AskWindowManagerToActivate(SDL_Window* window);

// Asks the X server (or the window manager in between) to move and size the
// window, without waiting for it to be done as SDL does; SDL hears of the new
// place when it comes. False outside X11.
bool AskToPlace(SDL_Window* window, const SDL_Rect& place);

// Asks for the window in full screen or out of it as EWMH has it, without
// waiting to see it done: a mapped or minimised window is asked for through
// the window manager, a withdrawn one carries the wish in its state, which a
// window manager reads when it maps the window. A window that may not grow has its size
// limits lifted for full screen (window managers refuse it otherwise) and
// set to `windowedSize` again after. The X server has seen it all on return,
// so without a window manager the window's new place is already on its way.
// False outside X11.
bool AskForFullscreen(SDL_Window* window, bool fullscreen, SDL_Point windowedSize);

// Whether the window can be seen: mapped, with every ancestor mapped. Outside
// X11, whether SDL counts it as shown and not minimised.
bool CanBeSeen(SDL_Window* window);

// Where the X server has the window now, in the root window's coordinates.
// Null outside X11.
std::optional<SDL_Rect> PlaceOf(SDL_Window* window);

// Waits until the X server has the window at `place`, at most `timeoutMs`;
// returns at once where it already is. False outside X11 or when the time ran out.
bool AwaitPlace(SDL_Window* window, const SDL_Rect& place, int timeoutMs);

// Where the X pointer is, in the window's coordinates. Null outside X11.
std::optional<SDL_Point> PointerInWindow(SDL_Window* window);

// Whether the window's X server is Xwayland. False outside X11.
bool IsXwayland(SDL_Window* window);

}  // namespace platform::backend::x11
