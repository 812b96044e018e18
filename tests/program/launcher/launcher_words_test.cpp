// SPDX-License-Identifier: GPL-3.0-or-later
// The gumleaf5 command's refusals come in the album's interface language.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/support/shell_output.h"

namespace {

using test_support::ShellOutput;

// Starts the real launcher with a data home it must refuse, once per language setting, and looks
// for the translated reason in its output. The cases cover LANGUAGE taking precedence over LANG,
// the C locale switching LANGUAGE off, an unknown language falling back to English, and Arabic
// text with isolate marks around the path.
TEST(LauncherWords, ARefusalComesInTheLanguageOfTheEnvironment) {
  test_support::ScratchDirectory scratch("launcher-words");
  // A data home anyone may write to, and that is not sticky: refused.
  const std::filesystem::path open = scratch.Path() / "open";
  std::filesystem::create_directory(open);
  chmod(open.c_str(), 0777);
  struct Case {
    const char* environment;
    std::string says;
  } cases[] = {
      {"LANG=de_DE.UTF-8", open.string() + " können andere Benutzer beschreiben (Modus 0777): das Album liegt nur dort"},
      {"LANGUAGE=fr:de LANG=de_DE.UTF-8", open.string() + " peut être modifié par d’autres utilisateurs (mode 0777)"},
      {"LANGUAGE=fr LC_ALL=C", open.string() + " can be written by other users (mode 0777): the album is kept only"},
      {"LANG=xx_YY.UTF-8", open.string() + " can be written by other users (mode 0777)"},
      {"LANG=ar_EG.UTF-8", "يمكن لمستخدمين آخرين الكتابة في \u2066" + open.string() + "\u2069 (الوضع 0777)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    // Inherited language variables are removed first, so the case's own settings decide. Standard
    // error is joined to standard output so that the refusal is captured wherever it is printed.
    const std::string said = ShellOutput("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + std::string{c.environment} +
                                    " XDG_DATA_HOME='" + open.string() + "' '" LAUNCHER "' 2>&1");
    EXPECT_EQ(said.rfind("gumleaf5: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

}  // namespace
