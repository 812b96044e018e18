// SPDX-License-Identifier: GPL-3.0-or-later
// String resources: LoadStringA's answers and cut, the fallback to the
// neutral text, and the interface language chosen from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/common/ui_language.h"
#include "platform/resources/layer_string_ids.h"
#include "platform/resources/string_table.h"
#include "platform/win32.h"

namespace {

// Each id stands for one case: kBoth has a German text, kNeutralOnly has none, kEmptyInGerman has
// an empty one, kLong is there to be cut, and kNone is in no table.
constexpr UINT kBoth = 1, kNeutralOnly = 2, kEmptyInGerman = 3, kLong = 4, kNone = 99;

const platform::StringEntry kNeutral[] = {
    {kBoth, "Page"}, {kNeutralOnly, "Only in English"}, {kEmptyInGerman, "Not empty"}, {kLong, "Gr\xC3\xBC\xC3\x9F"}};
const platform::StringEntry kGerman[] = {{kBoth, "Seite"}, {kEmptyInGerman, ""}, {kLong, "Gr\xC3\xBC\xC3\x9F"}};
const platform::StringEntry kFrench[] = {{kNeutralOnly, "Seulement en fran\xC3\xA7" "ais"}};
// The empty language marks the neutral table. The entry counts are written by hand and must follow
// the arrays above when a row is added or removed.
const platform::StringTable kTables[] = {{"", kNeutral, 4}, {"de", kGerman, 3}, {"fr", kFrench, 1}};

class StringTable : public ::testing::Test {
 protected:
  // Runs once, before the first test of this suite. The three variables cleared here would take
  // precedence over LANG, so a value inherited from the caller's shell could change the language.
  static void SetUpTestSuite() {
    // The process speaks German; the layer decides at its first text.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "de_DE.UTF-8", 1);
    // The tables are static arrays, so they outlive every test that looks up a text.
    platform::RegisterStringTables(kTables, std::size(kTables));
  }
};

TEST_F(StringTable, TextsComeInTheLanguageWithTheNeutralTextWhereItHasNone) {
  ASSERT_EQ(platform::UiLanguage(), "de");
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {{kBoth, "Seite"}, {kNeutralOnly, "Only in English"}, {kEmptyInGerman, "Not empty"}, {kNone, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    char buffer[64];
    // The filler shows whether LoadStringA terminates the text itself: for kNone the buffer must
    // turn into an empty string, not stay a run of x.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(nullptr, c.id, buffer, sizeof buffer), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
  // This text isn't in kTables; it shows that the layer's own strings follow the same language and
  // stay available next to the registered ones.
  EXPECT_EQ(platform::LayerText(IDS_LAYER_CANCEL), "Abbrechen");
}

// The size counts the terminator. With 6 there is room for 5 bytes of text: G, r and ü take 4, and
// ß would need 6, so 4 are copied. With 4 there is room for 3, ü would end at byte 4, and only
// "Gr" is left.
TEST_F(StringTable, ALongTextIsCutWholeCharactersFirstAndAlwaysTerminated) {
  // "Grüß" is G r ü(2 bytes) ß(2 bytes): 6 bytes.
  struct Case {
    int size;
    int copied;
    const char* text;
  } cases[] = {{7, 6, "Gr\xC3\xBC\xC3\x9F"}, {6, 4, "Gr\xC3\xBC"}, {5, 4, "Gr\xC3\xBC"}, {4, 2, "Gr"}, {1, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(nullptr, kLong, buffer, c.size), c.copied);
    EXPECT_STREQ(buffer, c.text);
  }
  // With size 0 there is no room even for the terminator, so the buffer must keep its old content.
  char untouched[4] = "abc";
  EXPECT_EQ(LoadStringA(nullptr, kLong, untouched, 0), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(LoadStringA(nullptr, kLong, nullptr, 10), 0);
}

// An empty result stands for the neutral English text. LANGUAGE is a list tried from left to
// right; after it come LC_ALL, LC_MESSAGES and LANG, in that order. A region falls back to its
// bare language, so de_AT gives "de", but never to another region: pt_PT doesn't match pt_BR.
TEST(UiLanguage, FollowsLanguageThenTheLocaleAndFallsBackToEnglish) {
  const std::vector<std::string> shipped{"de", "fr", "pt_BR", "ja"};
  struct Case {
    std::map<std::string, std::string> environment;
    const char* language;
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "de_AT.UTF-8@euro"}}, "de"},
      {{{"LANGUAGE", "fr:de"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
      {{{"LANGUAGE", "xx:de"}}, "de"},                        // an unknown entry is passed over
      {{{"LANGUAGE", "en_GB:de"}, {"LANG", "de_DE.UTF-8"}}, ""},  // English asked for first
      {{{"LANGUAGE", "fr"}, {"LC_ALL", "C"}}, ""},           // C means English, as with gettext
      {{{"LANG", "POSIX"}}, ""},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "ja"},
      {{{"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "de"},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, ""},  // no catalogue of European Portuguese
      {{{"LANG", "xx_YY.UTF-8"}}, ""},
      {{{"LANGUAGE", ":"}, {"LANG", ""}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& [name, value] : c.environment) trace += name + "=" + value + " ";
    SCOPED_TRACE(trace);
    // Stands in for getenv, with null for an unset variable, so the cases don't touch the
    // environment of the process. The returned pointer belongs to the map in the case and stays
    // valid during the call.
    auto environment = [&c](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(platform::ChooseUiLanguage(environment, shipped), c.language);
  }
}

}  // namespace
