// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL driver's text layout: the font of a language, and right-to-left
// lines cut into runs in their visual order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/bidi_runs.h"
#include "platform/backend/sdl/font_choice.h"

namespace {

using platform::backend::BidiRun;
using platform::backend::InterfaceFontFile;
using platform::backend::VisualRuns;

TEST(InterfaceFont, DejaVuSansWhereItHasTheLettersElseAFontOfTheLanguage) {
  const std::string dejaVu = InterfaceFontFile("").path;
  EXPECT_NE(dejaVu.find("DejaVuSans.ttf"), std::string::npos);
  for (const char* language : {"de", "fr", "tr", "ar", "ru", "pt_BR"}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(InterfaceFontFile(language).path, dejaVu);
  }
  // Japanese and Chinese need fonts of their own (fonts-ipafont-gothic, fonts-wqy-microhei).
  const std::string japanese = InterfaceFontFile("ja").path, chinese = InterfaceFontFile("zh_CN").path;
  EXPECT_NE(japanese, dejaVu);
  EXPECT_NE(chinese, dejaVu);
  EXPECT_NE(chinese, japanese) << "Chinese is drawn in Chinese letter forms";
}

TEST(BidiRuns, RightToLeftTextStandsInVisualOrder) {
  const std::string salam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";  // سلام
  const std::string lri = "\xE2\x81\xA6", pdi = "\xE2\x81\xA9";
  struct Case {
    std::string line;
    bool rightToLeft;
    std::vector<std::pair<std::string, bool>> runs;  // left to right
  } cases[] = {
      {"Page 1", false, {{"Page 1", false}}},
      {"Page 1", true, {{"Page 1", false}}},
      {"Gumleaf " + salam, false, {{"Gumleaf ", false}, {salam, true}}},
      // Without a direction of its own the line takes that of its first letter.
      {salam + " Gumleaf", false, {{"Gumleaf", false}, {salam + " ", true}}},
      {salam + " Gumleaf", true, {{"Gumleaf", false}, {salam + " ", true}}},
      // An isolated path keeps its order; the brackets around it are the Arabic text's.
      {salam + " (" + lri + "/home/a" + pdi + ").", true,
       {{pdi + ").", true}, {"/home/a", false}, {salam + " (" + lri, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::pair<std::string, bool>> runs;
    for (const BidiRun& run : VisualRuns(c.line, c.rightToLeft)) runs.emplace_back(std::string{run.text}, run.rightToLeft);
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace
