// SPDX-License-Identifier: GPL-3.0-or-later
// The album run in this process with hands that are no mouse: a thread reads
// lines from a pipe and turns them into SDL's finger events and the moves of
// a virtual game controller, so that a test can play the album with a finger
// or a pad alone. Lines, in the picture's pixels:
//   finger down|move|up ID X Y
//   pad attach          plugs a game controller in
//   pad button B 0|1    SDL_GameControllerButton B up or down
//   pad stick X Y       the left stick, -32768 to 32767 each way
#pragma once

#include <string>
#include <vector>

namespace album_e2e {

// Reads the settings from `arguments` as the program's entry does, runs the
// album in the current directory and ends the process with its exit code.
[[noreturn]] void RunAlbumWithHands(int commands, const std::vector<std::string>& arguments);

}  // namespace album_e2e
