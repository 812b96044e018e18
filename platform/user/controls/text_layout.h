// SPDX-License-Identifier: GPL-3.0-or-later
// Breaking a text into lines that fit a width, for the message box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::controls {

// Width in pixels of a piece of UTF-8 text.
using MeasureText = std::function<int(std::string_view)>;

// Lines of at most `maxWidth` pixels: breaks at spaces, and between the
// letters of Chinese and Japanese, which have no spaces (never before a
// closing mark or stop such as 。、」, never after an opening one such as 「);
// keeps "\n" breaks, and splits a word that is too long by itself (after a
// path separator when one fits, else between characters). Every character of
// the text except the spaces at a break ends up in a line.
std::vector<std::string> WrapText(std::string_view text, int maxWidth, const MeasureText& measure);

}  // namespace platform::controls
