// SPDX-License-Identifier: GPL-3.0-or-later
// The album's save files as tests write and expect them: a page's stickers
// ("save5/pageNN.sav") and the first-use help flags ("options5.dta"). Both
// begin with a length-prefixed text and the version, and hold little-endian
// 32-bit integers; a test that wants a damaged file changes the text, the
// version or the length of what these give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kSaveFileVersion = 1280;

inline void AppendInt(Bytes& bytes, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
}

inline Bytes SaveFileHeader(const std::string& text, int32_t version) {
  Bytes bytes;
  AppendInt(bytes, static_cast<int32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  AppendInt(bytes, version);
  return bytes;
}

// One sticker of a page, as the page file keeps it; bottom-most first in the file.
struct SavedSticker {
  int32_t number, x, y, depth, flipped;
};

inline Bytes PageFile(const std::vector<SavedSticker>& stickers, const std::string& text = "GUMLEAF5",
                      int32_t version = kSaveFileVersion) {
  Bytes bytes = SaveFileHeader(text, version);
  for (const SavedSticker& s : stickers)
    for (int32_t field : {s.number, s.x, s.y, s.depth, s.flipped}) AppendInt(bytes, field);
  return bytes;
}

// Whether each help still shows (1) or was turned off (0).
struct HelpFlags {
  int32_t flip = 1, remove = 1, newSticker = 1, move = 1;
};

inline Bytes OptionsFile(const HelpFlags& flags = {}, const std::string& text = "STKROPTN",
                         int32_t version = kSaveFileVersion) {
  Bytes bytes = SaveFileHeader(text, version);
  for (int32_t flag : {flags.flip, flags.remove, flags.newSticker, flags.move}) AppendInt(bytes, flag);
  return bytes;
}

}  // namespace test_support
