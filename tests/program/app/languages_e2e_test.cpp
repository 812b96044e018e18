// SPDX-License-Identifier: GPL-3.0-or-later
// The album speaks the language the environment asks for: the message of a
// missing data file, whose caption is its window's name, in each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/app/album_fixture.h"

namespace {

using namespace album_e2e;

TEST_F(Album, TheMissingFileMessageComesInTheLanguageOfTheEnvironment) {
  ProgramDirectory directory;
  directory.RemoveDataFile("s0101.dat");
  struct Case {
    const char* shot;
    std::vector<std::string> environment;
    const char* caption;
  } cases[] = {
      {"de", {"LANG=de_DE.UTF-8"}, "Fehler"},
      {"fr-de", {"LANGUAGE=fr:de", "LANG=de_DE.UTF-8"}, "Erreur"},
      {"c", {"LANGUAGE=fr", "LC_ALL=C", "LANG=de_DE.UTF-8"}, "Error"},
      {"unknown", {"LANG=xx_YY.UTF-8"}, "Error"},
      {"ja", {"LC_MESSAGES=ja_JP.UTF-8", "LANG=de_DE.UTF-8"}, "エラー"},
      {"ar", {"LANG=ar_EG.UTF-8"}, "خطأ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    std::vector<std::string> environment{"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    ProgramRun run(*display, directory, environment);
    ASSERT_EQ(display->Run("xdotool search --sync --onlyvisible --name . >/dev/null"), 0) << "no window shows";
    EXPECT_EQ(display->Run(std::string{"test \"$(xdotool getwindowname $(xdotool search --onlyvisible --name . | "
                                       "head -1))\" = '"} + c.caption + "'"),
              0);
    Pause(200);
    Keep(person->Look(), std::string{"missing-file-"} + c.shot);
    person->Key("Return");
    EXPECT_EQ(run.WaitForExit(5000), 0);
  }
}

}  // namespace
