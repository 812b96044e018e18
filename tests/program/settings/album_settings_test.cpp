// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/album_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/support/album_directory.h"

namespace {

using AlbumSettingsTest = AlbumDirTest;

struct Result {
  WindowMode window;
  SoundLevel sound;
  bool printing, quitting;
  bool operator==(const Result&) const = default;
};

void PrintTo(const Result& r, std::ostream* os) {
  *os << (r.window == WindowMode::Windowed ? "windowed" : "fullscreen") << " sound " << static_cast<int>(r.sound)
      << (r.printing ? " print" : " noprint") << (r.quitting ? " quit" : " noquit");
}

constexpr Result Defaults{WindowMode::FullScreen, SoundLevel::Everything, true, true};

struct SettingsCase {
  const char* what;
  const char* systemFile;  // null: no such file
  const char* userFile;
  std::vector<std::string> arguments;
  Result expected;
};

TEST_F(AlbumSettingsTest, FilesAndCommandLineTakeEffectInOrder) {
  const SettingsCase cases[] = {
      {"nothing set", nullptr, nullptr, {}, Defaults},
      {"every option", nullptr, nullptr, {"--windowed", "--nosound", "--noprint", "--noquit"},
       {WindowMode::Windowed, SoundLevel::Silent, false, false}},
      {"effects only", nullptr, nullptr, {"--nomusic"}, {WindowMode::FullScreen, SoundLevel::EffectsOnly, true, true}},
      {"the later option wins", nullptr, nullptr, {"--windowed", "--fullscreen", "--nosound", "--nomusic"},
       {WindowMode::FullScreen, SoundLevel::EffectsOnly, true, true}},
      {"system file, comments, blanks and spaces", "# a school\n\n  noprint \r\n\tnoquit\n", nullptr, {},
       {WindowMode::FullScreen, SoundLevel::Everything, false, false}},
      {"the user's file wins over the system's", "noprint\nwindowed\n", "print\nnomusic", {},
       {WindowMode::Windowed, SoundLevel::EffectsOnly, true, true}},
      {"the command line wins over both", "nosound\n", "windowed\nnoquit\n", {"--fullscreen", "--sound", "--quit"},
       Defaults},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("system.conf");
    std::filesystem::remove("user.conf");
    if (c.systemFile) MakeFile("system.conf", c.systemFile);
    if (c.userFile) MakeFile("user.conf", c.userFile);
    AlbumSettings settings;
    const SettingsOutcome outcome = ReadSettings({"system.conf", "user.conf"}, c.arguments, settings);
    EXPECT_TRUE(outcome.run);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ((Result{settings.window, settings.sound, settings.printing, settings.quitting}), c.expected);
  }
}

struct FailureCase {
  const char* what;
  const char* systemFile;
  std::vector<std::string> arguments;
  const char* message;
};

TEST_F(AlbumSettingsTest, BadInputEndsWithExitCode2AndSaysWhatIsWrong) {
  const FailureCase cases[] = {
      {"unknown option", nullptr, {"--nosound", "--colour"},
       "gumleaf5: unknown option \"--colour\"\nTry \"gumleaf5 --help\" for the options.\n"},
      {"a setting without dashes on the command line", nullptr, {"nosound"},
       "gumleaf5: unknown option \"nosound\"\nTry \"gumleaf5 --help\" for the options.\n"},
      {"a bare double dash", nullptr, {"--"}, "gumleaf5: unknown option \"--\"\nTry \"gumleaf5 --help\" for the options.\n"},
      {"bad line", "noprint\n\nno print\n", {}, "gumleaf5: system.conf line 3: unknown setting \"no print\"\n"},
      {"an option's dashes in a file", "--noprint\n", {}, "gumleaf5: system.conf line 1: unknown setting \"--noprint\"\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("system.conf");
    if (c.systemFile) MakeFile("system.conf", c.systemFile);
    AlbumSettings settings;
    const SettingsOutcome outcome = ReadSettings({"system.conf"}, c.arguments, settings);
    EXPECT_FALSE(outcome.run);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error, c.message);
  }
}

TEST_F(AlbumSettingsTest, AFileThatCannotBeReadIsAnErrorNotAnAbsentOne) {
  std::filesystem::create_directory("system.conf");
  AlbumSettings settings;
  const SettingsOutcome outcome = ReadSettings({"system.conf"}, {}, settings);
  EXPECT_FALSE(outcome.run);
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.error, "gumleaf5: cannot read system.conf\n");
}

TEST_F(AlbumSettingsTest, HelpAndVersionAnswerEvenBesideBadInput) {
  MakeFile("system.conf", "rubbish\n");
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    AlbumSettings settings;
    const SettingsOutcome outcome = ReadSettings({"system.conf"}, {"--bogus", option}, settings);
    EXPECT_FALSE(outcome.run);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.error, "");
    EXPECT_NE(outcome.output.find(option == std::string{"--help"} ? "--noquit" : "Gumleaf 5 5."), std::string::npos)
        << outcome.output;
  }
}

TEST(SettingsFilePathsTest, SystemFileThenTheUsersFromTheEnvironment) {
  struct Case {
    const char* system;
    const char* config;
    const char* home;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {nullptr, "/cfg", "/home/ann", {"/etc/gumleaf5.conf", "/cfg/gumleaf5.conf"}},
      {"/t/sys.conf", nullptr, "/home/ann", {"/t/sys.conf", "/home/ann/.config/gumleaf5.conf"}},
      {nullptr, "relative", "/home/ann", {"/etc/gumleaf5.conf", "/home/ann/.config/gumleaf5.conf"}},
      {nullptr, nullptr, nullptr, {"/etc/gumleaf5.conf"}},
  };
  auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
  for (const Case& c : cases) {
    set("GUMLEAF5_SYSTEM_CONFIG", c.system);
    set("XDG_CONFIG_HOME", c.config);
    set("HOME", c.home);
    EXPECT_EQ(SettingsFilePaths(), c.expected);
  }
  unsetenv("GUMLEAF5_SYSTEM_CONFIG");
}

}  // namespace
