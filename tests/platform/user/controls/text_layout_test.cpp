// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user/controls/text_layout.h"

#include <gtest/gtest.h>

using platform::controls::WrapText;

namespace {

// Ten pixels a byte keeps the expectations readable.
int TenPerByte(std::string_view s) { return static_cast<int>(s.size()) * 10; }

TEST(WrapText, BreaksAtSpacesKeepsNewlinesAndSplitsLongWords) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 100, {""}},
      {"short", 100, {"short"}},
      {"one two three four", 90, {"one two", "three", "four"}},
      {"first\nsecond line", 200, {"first", "second line"}},
      {"a\r\n\nb", 100, {"a", "", "b"}},
      {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
      {"A file (/home/kid/gumleaf/data5/s0101.dat) is missing.", 160,
       {"A file", "(/home/kid/", "gumleaf/data5/", "s0101.dat) is", "missing."}},
      {"x", 0, {"x"}},  // a single character always goes somewhere
  };
  // At width 90, "one two" takes 70 and fits, but "three four" would take 100 and is broken. A
  // carriage return before a newline vanishes, and an empty line is kept.
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width, TenPerByte), c.lines) << c.text;
}

TEST(WrapText, NeverSplitsAMultiByteCharacter) {
  // One character fits into 25 pixels and two would need 40, so each gets its own line.
  auto lines = WrapText("\xc3\xa9\xc3\xa9\xc3\xa9", 25, TenPerByte);  // each é is 20 px here
  EXPECT_EQ(lines, (std::vector<std::string>{"\xc3\xa9", "\xc3\xa9", "\xc3\xa9"}));
}

// Ten pixels a character, whatever its bytes.
int TenPerCharacter(std::string_view s) {
  int characters = 0;
  for (char c : s) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters * 10;
}

TEST(WrapText, BreaksChineseAndJapaneseBetweenLettersButNotAtTheirMarks) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"あいうえお", 30, {"あいう", "えお"}},
      // No line begins with 」 or 。 nor ends with 「.
      {"「あいう」えお。", 40, {"「あい", "う」え", "お。"}},
      {"相册的一页，无法保存。", 50, {"相册的一", "页，无法保", "存。"}},
      // A Latin word stays whole; spaces still break, and stay within a line.
      {"see PDFとして保存", 60, {"see", "PDFとして", "保存"}},
      {"a  b", 40, {"a  b"}},
      {"ファイル (/home/kid/s.dat) が見つかりません。", 120,
       {"ファイル", "(/home/kid/", "s.dat) が見つかり", "ません。"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width, TenPerCharacter), c.lines) << c.text;
}

}  // namespace
