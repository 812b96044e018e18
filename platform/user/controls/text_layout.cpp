// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user/controls/text_layout.h"

#include <cstdint>

namespace platform::controls {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The code point that starts at `at`, and where the next one starts. A byte
// that starts no valid sequence stands for itself, so nothing is skipped.
char32_t CodePointAt(std::string_view text, size_t at, size_t& next) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || at + length > text.size()) {
    next = at + 1;
    return lead;
  }
  char32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) code = code << 6 | (byte(at + i) & 0x3F);
  next = at + length;
  return code;
}

// Letters of scripts written without spaces between words (Chinese, Japanese),
// and their punctuation: a line may break between any two of them.
bool BreaksBetweenLetters(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) ||   // radicals
         (c >= 0x3000 && c <= 0x303F) ||   // CJK punctuation
         (c >= 0x3040 && c <= 0x31FF) ||   // kana, bopomofo, small katakana
         (c >= 0x3400 && c <= 0x4DBF) ||   // ideographs, extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||   // ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);   // ideographs beyond the basic plane
}

// Closing marks, stops and small kana never begin a line (kinsoku).
bool NeverBeginsALine(char32_t c) {
  for (char32_t closing : U"、。，．：；？！ー・ヽヾゝゞ々〻」』）】〉》〕］｝〟’”"
                          U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ｡｣､)]},.:;!?%")
    if (c == closing) return true;
  return c >= 0x31F0 && c <= 0x31FF;  // small katakana for Ainu
}

// Opening marks never end a line.
bool NeverEndsALine(char32_t c) {
  for (char32_t opening : U"「『（【〈《〔［｛〝‘“｢([{")
    if (c == opening) return true;
  return false;
}

// A piece of a paragraph that no line breaks inside, and the spaces before it
// (kept within a line, dropped at a break).
struct Piece {
  std::string_view spaces;
  std::string_view text;
};

std::vector<Piece> Pieces(std::string_view paragraph) {
  std::vector<Piece> pieces;
  size_t at = 0;
  while (at < paragraph.size()) {
    const size_t textStart = paragraph.find_first_not_of(' ', at);
    if (textStart == std::string_view::npos) break;
    Piece piece{paragraph.substr(at, textStart - at), {}};
    size_t end = textStart;
    size_t next = 0;
    char32_t previous = CodePointAt(paragraph, end, next);
    for (end = next; end < paragraph.size() && paragraph[end] != ' '; end = next) {
      const char32_t current = CodePointAt(paragraph, end, next);
      if ((BreaksBetweenLetters(previous) || BreaksBetweenLetters(current)) && !NeverEndsALine(previous) &&
          !NeverBeginsALine(current))
        break;
      previous = current;
    }
    piece.text = paragraph.substr(textStart, end - textStart);
    pieces.push_back(piece);
    at = end;
  }
  return pieces;
}

// The longest prefix of `word` (at least one character) that fits.
size_t FittingPrefix(std::string_view word, int maxWidth, const MeasureText& measure) {
  size_t best = 0;
  size_t bestAfterSeparator = 0;
  for (size_t end = 1; end <= word.size(); ++end) {
    // Cutting before a continuation byte would split a UTF-8 character.
    if (end < word.size() && IsContinuationByte(word[end])) continue;
    // The first character is taken unmeasured, so a non-empty word yields a prefix above 0 and the
    // caller's loop advances.
    if (best != 0 && measure(word.substr(0, end)) > maxWidth) break;
    best = end;
    char last = word[end - 1];
    if ((last == '\\' || last == '/') && end < word.size()) bestAfterSeparator = end;
  }
  // With room for "C:\dir\fi" of "C:\dir\file", the result is 7, the length of "C:\dir\".
  return bestAfterSeparator ? bestAfterSeparator : best;
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const MeasureText& measure,
                   std::vector<std::string>& lines) {
  std::string line;
  for (const Piece& piece : Pieces(paragraph)) {
    std::string candidate = line.empty() ? std::string{piece.text} : line + std::string{piece.spaces} + std::string{piece.text};
    if (measure(candidate) <= maxWidth) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    std::string_view word = piece.text;
    while (measure(word) > maxWidth) {
      size_t cut = FittingPrefix(word, maxWidth, measure);
      if (cut >= word.size()) break;
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
    }
    line = word;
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
    // Makes CR LF line ends act like plain LF.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, maxWidth, measure, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace platform::controls
