// Where a page that can't be saved in its own folder waits until a later
// start of the album puts it back: beside its page file, else in the album's
// own folder under the user's state folder, else in the runtime folder. A
// rescued page is a page file ("page01.rescued.sav" for "page01.sav").
#pragma once

#include <string>
#include <vector>

// The rescued file's name for a page file's host path ("save5/page01.sav").
std::string RescuedFileName(const std::string& pageFile);

// The folders for rescued pages of the save folder `saveFolder` (a host
// path), in the order they are tried: the save folder itself, then
// "$XDG_STATE_HOME/gumleaf5/<save folder>" (~/.local/state by default), then
// "$XDG_RUNTIME_DIR/gumleaf5/<save folder>" (/tmp/gumleaf5-<uid> without one),
// the save folder's absolute path named with each "/" written "%2F". With
// `create`, a missing folder of the last two is made, private to the user,
// and never inside a folder another user owns; either is left out unless it
// is a real folder of the user's that nobody else may write.
std::vector<std::string> RescueFolders(const std::string& saveFolder, bool create);
