// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user/controls/text_layout.h"

namespace platform::controls {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest prefix of `word` (at least one character) that fits.
size_t FittingPrefix(std::string_view word, int maxWidth, const MeasureText& measure) {
  size_t best = 0;
  size_t bestAfterSeparator = 0;
  for (size_t end = 1; end <= word.size(); ++end) {
    if (end < word.size() && IsContinuationByte(word[end])) continue;
    if (best != 0 && measure(word.substr(0, end)) > maxWidth) break;
    best = end;
    char last = word[end - 1];
    if ((last == '\\' || last == '/') && end < word.size()) bestAfterSeparator = end;
  }
  return bestAfterSeparator ? bestAfterSeparator : best;
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const MeasureText& measure,
                   std::vector<std::string>& lines) {
  std::string line;
  size_t pos = 0;
  while (pos < paragraph.size()) {
    size_t wordEnd = paragraph.find(' ', pos);
    if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
    std::string_view word = paragraph.substr(pos, wordEnd - pos);
    std::string candidate = line.empty() ? std::string{word} : line + ' ' + std::string{word};
    if (!word.empty() && measure(candidate) <= maxWidth) {
      line = std::move(candidate);
    } else if (!word.empty()) {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      while (measure(word) > maxWidth) {
        size_t cut = FittingPrefix(word, maxWidth, measure);
        if (cut >= word.size()) break;
        lines.emplace_back(word.substr(0, cut));
        word.remove_prefix(cut);
      }
      line = word;
    }
    pos = wordEnd + 1;
  }
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int maxWidth, const MeasureText& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, maxWidth, measure, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace platform::controls
