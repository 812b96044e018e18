// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/album_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <string>
#include <vector>

#include "tests/support/album_directory.h"

namespace {

using namespace std::literals;
using AlbumSettingsTest = AlbumDirTest;

// Checks how ReadSettings turns settings files and command line arguments into an AlbumSettings
// and an outcome, and how SettingsFilePaths picks the files. Most tests run a table of rows: each
// puts its files in place, calls ReadSettings with a fresh AlbumSettings and compares what comes
// back. The outcome says whether the program should run, with which exit code, and what text goes
// to output or error. File names are relative, so the tests depend on the current directory and
// clear away the files of the row before.
struct Result {
  WindowMode window;
  SoundLevel sound;
  bool printing, quitting;
  // Has a default, so a row that doesn't touch the game pads can leave the fifth value out.
  bool gamePads{true};
  bool operator==(const Result&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages, which would
// otherwise show the struct as raw bytes.
void PrintTo(const Result& r, std::ostream* os) {
  *os << (r.window == WindowMode::Windowed ? "windowed" : "fullscreen") << " sound " << static_cast<int>(r.sound)
      << (r.printing ? " print" : " noprint") << (r.quitting ? " quit" : " noquit")
      << (r.gamePads ? " pad" : " nopad");
}

constexpr Result Defaults{WindowMode::FullScreen, SoundLevel::Everything, true, true};

struct SettingsCase {
  const char* what;
  const char* systemFile;  // null: no such file
  const char* userFile;
  std::vector<std::string> arguments;
  Result expected;
};

// Sources are applied in the order system file, user file, arguments, and a later one changes only
// what it names. With "noprint, windowed" in the first file and "print, nomusic" in the second,
// printing is on again, the window stays windowed and the sound is effects only.
TEST_F(AlbumSettingsTest, FilesAndCommandLineTakeEffectInOrder) {
  const SettingsCase cases[] = {
      {"nothing set", nullptr, nullptr, {}, Defaults},
      {"every option", nullptr, nullptr, {"--windowed", "--nosound", "--noprint", "--noquit", "--nopad"},
       {WindowMode::Windowed, SoundLevel::Silent, false, false, false}},
      {"effects only", nullptr, nullptr, {"--nomusic"}, {WindowMode::FullScreen, SoundLevel::EffectsOnly, true, true}},
      {"the later option wins", nullptr, nullptr, {"--windowed", "--fullscreen", "--nosound", "--nomusic"},
       {WindowMode::FullScreen, SoundLevel::EffectsOnly, true, true}},
      {"system file, comments, blanks and spaces", "# a school\n\n  noprint \r\n\tnoquit\nnopad\n", nullptr, {},
       {WindowMode::FullScreen, SoundLevel::Everything, false, false, false}},
      {"the user's file wins over the system's", "noprint\nwindowed\n", "print\nnomusic", {},
       {WindowMode::Windowed, SoundLevel::EffectsOnly, true, true}},
      {"the command line wins over both", "nosound\n", "windowed\nnoquit\nnopad\n", {"--fullscreen", "--sound", "--quit", "--pad"},
       Defaults},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both go before each row, so that a null in the table really means a missing file. A missing
    // file is no error.
    std::filesystem::remove("system.conf");
    std::filesystem::remove("user.conf");
    if (c.systemFile) MakeFile("system.conf", c.systemFile);
    if (c.userFile) MakeFile("user.conf", c.userFile);
    AlbumSettings settings;
    const SettingsOutcome outcome = ReadSettings({"system.conf", "user.conf"}, c.arguments, settings);
    EXPECT_TRUE(outcome.run);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ((Result{settings.window, settings.sound, settings.printing, settings.quitting, settings.gamePads}),
              c.expected);
  }
}

// There is no expected Result here: a refused input is judged by its exit code and its exact
// message.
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
    // The complaint goes to error only, so output stays empty.
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error, c.message);
  }
}

// Whatever stands at the name, the reader answers at once, reads little and
// names the file with a short reason; nothing of the file reaches the terminal raw.
TEST_F(AlbumSettingsTest, FilesThatAreNoSettingsFilesAreRefusedAtOnce) {
  struct Case {
    const char* what;
    // Puts the row's object at "system.conf". A plain function pointer is enough because the
    // lambdas capture nothing, and they return void because ASSERT_EQ leaves its function with a
    // bare return.
    void (*make)();
    const char* message;
  };
  const Case cases[] = {
      {"a folder", [] { std::filesystem::create_directory("system.conf"); },
       "gumleaf5: cannot read system.conf: it is a folder\n"},
      {"a FIFO nobody writes to", [] { ASSERT_EQ(mkfifo("system.conf", 0600), 0); },
       "gumleaf5: cannot read system.conf: it is not a plain file, or it may not be read\n"},
      {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "system.conf"); },
       "gumleaf5: cannot read system.conf: it is not a plain file, or it may not be read\n"},
      {"a 100 MB line", [] {
         MakeFile("system.conf", "noprint\n");
         ASSERT_EQ(truncate("system.conf", 100 << 20), 0);  // a line of NULs after the first
       },
       "gumleaf5: system.conf line 2 is too long for a setting\n"},
      {"more than 64 KiB of good lines",
       [] {
         // Stops at the first whole line past 65536 bytes. Every line is a good comment, so only
         // the size can be the reason for refusing the file.
         std::string comments;
         while (comments.size() <= 64 * 1024) comments += "# a school's long comment, a line of many words\n";
         MakeFile("system.conf", comments);
       },
       "gumleaf5: system.conf is too large for a settings file (more than 64 KiB)\n"},
      {"escape sequences, a NUL and broken UTF-8",
       [] { MakeFile("system.conf", std::string{"\x1b]2;pwned\x07\x1b[2J\0x \\ \xc2\x9b \xff \xc3\xa9t\xc3\xa9\n"sv}); },
       "gumleaf5: system.conf line 1: unknown setting \"\\x1B]2;pwned\\x07\\x1B[2J\\x00x \\\\ \\xC2\\x9B \\xFF \xc3\xa9t\xc3\xa9\"\n"},
  };
  // In the last row control characters and broken bytes come out as \x and two hex digits and a
  // backslash is doubled, while the accented letters pass unchanged. The sv suffix there keeps the
  // text after the NUL, which a plain C string would cut off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes a folder as well as a file, and for a link only the link itself, not what it points
    // to.
    std::filesystem::remove_all("system.conf");
    c.make();
    AlbumSettings settings;
    const auto started = std::chrono::steady_clock::now();
    const SettingsOutcome outcome = ReadSettings({"system.conf"}, {}, settings);
    // Opening a FIFO without a writer can block and /dev/zero has no end. A reader that got stuck
    // on either would not reach this check but hang in the call above.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_FALSE(outcome.run);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.error, c.message);
  }
}

TEST_F(AlbumSettingsTest, AnOptionOnTheCommandLineIsShownEscapedToo) {
  AlbumSettings settings;
  // No files are given, so the message can only come from the argument. The ESC byte is shown as
  // \x1B, as it is for a line in a file.
  EXPECT_EQ(ReadSettings({}, {"--\x1b[31mred"}, settings).error,
            "gumleaf5: unknown option \"--\\x1B[31mred\"\nTry \"gumleaf5 --help\" for the options.\n");
}

TEST_F(AlbumSettingsTest, HelpAndVersionAnswerEvenBesideBadInput) {
  MakeFile("system.conf", "rubbish\n");
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    AlbumSettings settings;
    // The bad option stands first and the file is bad too, so neither may end the reading before
    // the help or version option is seen.
    const SettingsOutcome outcome = ReadSettings({"system.conf"}, {"--bogus", option}, settings);
    EXPECT_FALSE(outcome.run);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.error, "");
    // The std::string makes this a comparison of text; two char pointers would be compared by
    // address.
    EXPECT_NE(outcome.output.find(option == std::string{"--help"} ? "--noquit" : "Gumleaf 5 5."), std::string::npos)
        << outcome.output;
  }
}

// The option --version has two uses: alone it prints the program's version, and beside
// --restore-page it names the page version to restore, before or after it. After an error the
// command is back at None with page 0 and no version, even if a valid page was given.
TEST_F(AlbumSettingsTest, PageCommandsAreReadWithTheirPageAndVersion) {
  using Kind = PageCommand::Kind;
  struct PageCase {
    std::vector<std::string> arguments;
    Kind kind;
    int page;
    const char* version;
    const char* error;  // empty when the command is read
  };
  // Pages run from 1 to 8. An argument that is no number, such as "--nosound", is not taken as the
  // page, and a path such as "../page02" is refused as a version name.
  const PageCase cases[] = {
      {{"--page-history", "3"}, Kind::ListVersions, 3, "", ""},
      {{"--windowed", "--restore-page", "1"}, Kind::Restore, 1, "", ""},
      {{"--restore-page", "8", "--version", "20270103T105038-2"}, Kind::Restore, 8, "20270103T105038-2", ""},
      {{"--version", "20270103T105038", "--restore-page", "2"}, Kind::Restore, 2, "20270103T105038", ""},
      {{"--restore-page"}, Kind::None, 0, "", "gumleaf5: --restore-page needs a page number from 1 to 8\n"},
      {{"--page-history", "9"}, Kind::None, 0, "", "gumleaf5: --page-history needs a page number from 1 to 8\n"},
      {{"--restore-page", "--nosound"}, Kind::None, 0, "", "gumleaf5: --restore-page needs a page number from 1 to 8\n"},
      {{"--page-history", "1", "--restore-page", "1"}, Kind::None, 0, "",
       "gumleaf5: --page-history and --restore-page go one at a time\n"},
      {{"--restore-page", "1", "--version", "../page02"}, Kind::None, 0, "",
       "gumleaf5: no version is named \"../page02\"; --page-history lists the names\n"},
      {{"--page-history", "1", "--version", "20270103T105038"}, Kind::None, 0, "",
       "gumleaf5: --version TIME goes with --restore-page N\n"},
  };
  for (const PageCase& c : cases) {
    // The rows have no name, so their first two arguments serve as one. This needs at least one
    // argument in each row.
    SCOPED_TRACE(c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
    AlbumSettings settings;
    const SettingsOutcome outcome = ReadSettings({}, c.arguments, settings);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.run, std::string{c.error}.empty());
    EXPECT_EQ(outcome.exitCode, std::string{c.error}.empty() ? 0 : 2);
    EXPECT_EQ(outcome.pageCommand.kind, c.kind);
    EXPECT_EQ(outcome.pageCommand.page, c.page);
    EXPECT_EQ(outcome.pageCommand.version, c.version);
  }
  AlbumSettings settings;
  // Searching backwards from position 0 can only match at the very start, so 0 means that the
  // output begins with this text.
  EXPECT_EQ(ReadSettings({}, {"--version"}, settings).output.rfind("Gumleaf 5 ", 0), 0u) << "--version alone";
}

TEST(SettingsFilePathsTest, SystemFileThenTheUsersFromTheEnvironment) {
  // Null means that the variable is not set.
  struct Case {
    const char* system;
    const char* config;
    const char* home;
    std::vector<std::string> expected;
  };
  // A relative XDG_CONFIG_HOME is passed over in favour of .config under HOME. With neither
  // variable usable only the system file is left.
  const Case cases[] = {
      {nullptr, "/cfg", "/home/ann", {"/etc/gumleaf5.conf", "/cfg/gumleaf5.conf"}},
      {"/t/sys.conf", nullptr, "/home/ann", {"/t/sys.conf", "/home/ann/.config/gumleaf5.conf"}},
      {nullptr, "relative", "/home/ann", {"/etc/gumleaf5.conf", "/home/ann/.config/gumleaf5.conf"}},
      {nullptr, nullptr, nullptr, {"/etc/gumleaf5.conf"}},
  };
  // Sets or clears the variable, so each row decides all three and nothing carries over from the
  // row before.
  auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
  for (const Case& c : cases) {
    set("GUMLEAF5_SYSTEM_CONFIG", c.system);
    set("XDG_CONFIG_HOME", c.config);
    set("HOME", c.home);
    EXPECT_EQ(SettingsFilePaths(), c.expected);
  }
  // Keeps the override away from later tests in this process, whatever the last row sets.
  unsetenv("GUMLEAF5_SYSTEM_CONFIG");
}

}  // namespace
