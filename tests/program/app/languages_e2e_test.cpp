// SPDX-License-Identifier: GPL-3.0-or-later
// The album speaks the language the environment asks for: the message of a
// missing data file, whose caption is its window's name, and the pictures
// with words, each one a language lacks in English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/app/album_fixture.h"

namespace {

using namespace album_e2e;

// Runs the program under different locale variables and compares what it shows. The first test
// takes a data file away and reads the caption of the message window; the second goes from the
// title to the sticker screen and matches the pictures against the language's own files. The rows
// fix the precedence: the first entry of LANGUAGE beats LANG, LC_ALL=C turns LANGUAGE off,
// LC_MESSAGES beats LANG, and an unknown language gives English.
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
    // The four variables are emptied first so that the locale of the machine running the tests has
    // no say. The row's settings are appended after them: for "de" the list holds "LANG=" and
    // later "LANG=de_DE.UTF-8", and the test relies on the later one taking effect.
    std::vector<std::string> environment{"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    ProgramRun run(*display, directory, environment);
    ASSERT_EQ(display->Run("xdotool search --sync --onlyvisible --name . >/dev/null"), 0) << "no window shows";
    // The shell compares the window's name with the caption exactly and returns 0 when they are
    // equal. The caption stands between single quotes, so a new row's caption must not contain
    // one.
    EXPECT_EQ(display->Run(std::string{"test \"$(xdotool getwindowname $(xdotool search --onlyvisible --name . | "
                                       "head -1))\" = '"} + c.caption + "'"),
              0);
    Pause(200);
    Keep(person->Look(), std::string{"missing-file-"} + c.shot);
    person->Key("Return");
    EXPECT_EQ(run.WaitForExit(5000), 0);
  }
}

TEST_F(Album, ThePicturesWithWordsComeInTheLanguageOfTheEnvironment) {
  struct Case {
    const char* shot;
    std::vector<std::string> environment;
    std::string language;  // its folder in data5, "" for English
    std::string removed;   // a picture taken out of that folder
  } cases[] = {
      {"de", {"LANG=de_DE.UTF-8"}, "de", ""},
      {"fr-de", {"LANGUAGE=fr:de", "LANG=de_DE.UTF-8"}, "fr", ""},
      {"c", {"LANGUAGE=fr", "LC_ALL=C", "LANG=de_DE.UTF-8"}, "", ""},
      {"unknown", {"LANG=xx_YY.UTF-8"}, "", ""},
      {"de-without-bye", {"LANG=de_DE.UTF-8"}, "de", "b0015"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    // Each row gets its own directory, so a removed picture does not carry over. First-use help is
    // not skipped here, because the help that opens on taking a sticker is one of the pictures
    // compared.
    ProgramDirectory directory;
    if (!c.removed.empty()) directory.RemoveDataFile(c.language + "/" + c.removed + ".dat");
    // Names the file a picture is expected from. For "de-without-bye", "b0013" becomes "de/b0013",
    // while the removed "b0015" stays "b0015", the English picture that has to stand in for it.
    auto picture = [&](const std::string& stem) {
      return DataImage(c.language.empty() || stem == c.removed ? stem : c.language + "/" + stem);
    };
    const DataImage title = picture("m0005"), go = picture("b0013"), bye = picture("b0015"), labels = picture("b0017");
    const DataImage help =
        c.language.empty() ? DataImage::Resource("new_sticker.bmp") : DataImage(c.language + "/d0001");
    std::vector<std::string> environment{"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());

    ProgramRun run(*display, directory, environment);
    auto showsGo = [&](const Screen& s) { return Shows(s, StartButton.x, StartButton.y, go, 0, 0, StartButton.w, StartButton.h) > 0.99; };
    const Screen titleScreen = person->WaitFor(showsGo);
    EXPECT_TRUE(showsGo(titleScreen)) << "the Start button";
    // the band of the title picture that names the album under "Gumleaf 5"
    EXPECT_GT(Shows(titleScreen, TitlePicture.x, TitlePicture.y + 340, title, 0, 340, 460, 40), 0.99) << "the title";
    // At y = 3 the pointer is above the Quit picture, which is compared from y = 20 down.
    person->MoveTo(512, 3);
    person->Key("Return");
    auto showsLabel = [&](const Screen& s) {
      return Shows(s, PageLabel.x, PageLabel.y, labels, 0, 40, 196, 40) > 0.99;
    };
    const Screen stickers = person->WaitFor(showsLabel);
    EXPECT_TRUE(showsLabel(stickers)) << "the page label";
    EXPECT_GT(Shows(stickers, 13, 20, bye, 0, 0, 128, 50), 0.99) << "the Quit button";

    const Box button = StickerButtonBox(1);
    person->Click(button.CentreX(), button.CentreY());
    const Screen shown = person->WaitFor([&](const Screen& s) { return ShowsDialogPicture(s, help); });
    EXPECT_TRUE(ShowsDialogPicture(shown, help)) << "the help for a new sticker";
    Keep(shown, std::string{"language-pictures-"} + c.shot);
    person->Key("Return");
    Pause(150);
    Quit(run);
  }
}

}  // namespace
