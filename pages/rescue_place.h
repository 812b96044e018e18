// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page that can't be saved in its own folder waits until a later
// start of the album puts it back: beside its page file, else in the album's
// own folder under the user's state folder, else in the runtime folder. A
// rescued page is a page file ("page01.rescued.sav" for "page01.sav").
#pragma once

#include <string>
#include <vector>

// The rescued file's name for a page file's host path ("save5/page01.sav").
std::string RescuedFileName(const std::string& pageFile);

// The places for rescued pages of the save folder `saveFolder` (a host
// path), in the order they are tried: 0 the save folder itself, 1
// "$XDG_STATE_HOME/gumleaf5/<save folder>" (~/.local/state by default), 2
// "<runtime folder>/rescued/<save folder>" ($XDG_RUNTIME_DIR/gumleaf, or
// /tmp/gumleaf-<uid>), the save folder's absolute path named with each "/"
// written "%2F".
constexpr int RescuePlaceCount = 3;

// The folder of a place; empty when it can't be used. With `create` a
// missing folder of places 1 and 2 is made, private to the user (see
// PrivateUserFolder); either is used only when it is a real folder of the
// user's that nobody else may write.
std::string RescueFolder(const std::string& saveFolder, int place, bool create);

// The folders of every place that can be used now, without making any.
std::vector<std::string> RescueFolders(const std::string& saveFolder);

// A host path as a parent reads it in a message: whole, from "/" (the album
// itself works with paths relative to its folder); empty stays empty.
std::string WholePath(const std::string& path);
