// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's letters: a text with a letter no typeface of its language
// has, or one too long for its place even in the smallest letters, stops the
// run and is named; lines break where the script allows, with spaces or none.
#include <gtest/gtest.h>

#include <string>

#include "tools/makedata/lettering.h"

namespace makedata_test {
namespace {

using makedata::Lettering;
using makedata::LetteringError;

TEST(Lettering, RefusesTextsItCannotDrawAndNamesThem) {
  struct Case {
    const char* language;
    std::string text;
    double width;
    std::string named;  // in the error; empty when the text fits
  } cases[] = {
      {"de", "Katze 猫", 500, "U+732B"},  // no Chinese letters for German
      {"ja", "ねこ 猫", 500, ""},
      {"ar", "ملصقك!", 500, ""},
      {"de", "Diese Seite ist voll!", 60, "\"Diese Seite ist voll!\""},
      {"de", "Los!", 60, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lettering lettering{c.language};
    try {
      const makedata::TextStyle fitting = lettering.Fitting(c.text, {26, true}, c.width, 16);
      EXPECT_TRUE(c.named.empty());
      EXPECT_LE(lettering.Width(c.text, fitting), c.width);
    } catch (const LetteringError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named.empty() ? "?" : c.named), std::string::npos) << e.what();
      EXPECT_FALSE(c.named.empty()) << e.what();
    }
  }
}

TEST(Lettering, BreaksLinesWhereTheScriptAllows) {
  struct Case {
    const char* language;
    std::string text;
    const char* joiner;  // what a break takes away
  } cases[] = {
      {"", "Click on the page to stick it there.", " "},
      {"ru", "Щёлкни по странице, и она приклеится там.", " "},
      {"ar", "انقر على الصفحة لتلصقه هناك.", " "},
      {"ja", "ページをクリックすると、そこにはれるよ。", ""},
      {"zh_CN", "点一下页面，贴纸就贴在那里。", ""},
  };
  constexpr double kWidth = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lettering lettering{c.language};
    const auto lines = lettering.Wrap(c.text, {21, false}, kWidth);
    EXPECT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(lettering.Width(line, {21, false}), kWidth) << line;
      joined += (joined.empty() ? "" : c.joiner) + line;
    }
    EXPECT_EQ(joined, c.text);
  }
}

}  // namespace
}  // namespace makedata_test
