// SPDX-License-Identifier: GPL-3.0-or-later
// How the album ends when it can't begin (no display) and when the session
// around it ends (a logout, a kill).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program/app/album_fixture.h"

namespace {

using namespace album_e2e;

// A display number no X server of this machine answers on.
std::string UnusedDisplay() {
  int number = 999;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  return ":" + std::to_string(number);
}

// Shared by the runs of one test, so that they see each other's lock; removed with it.
struct SharedRuntimeDirectory {
  std::string path{e2e::MakeRuntimeDirectory()};
  ~SharedRuntimeDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(Album, WithoutADisplayItSaysWhyOnceAndEndsAtOnceLeavingTheNextStartFree) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  const SharedRuntimeDirectory runtime;
  const std::string noDisplay = UnusedDisplay();
  const std::string errors = directory.File("errors.txt");
  {
    ProgramRun blind(*display, directory, {"DISPLAY=" + noDisplay}, runtime.path, {}, std::nullopt, errors);
    EXPECT_EQ(blind.WaitForExit(1000), 1);
  }
  const std::vector<std::string> said = Lines(errors);
  ASSERT_EQ(said.size(), 1u) << "it said more, or nothing";
  EXPECT_EQ(said[0].rfind("gumleaf: the display can't be opened: ", 0), 0u) << said[0];
  EXPECT_NE(said[0].find("DISPLAY=" + noDisplay), std::string::npos) << said[0];

  // It held the single-instance lock only while it ran.
  auto run = Start(directory, {}, runtime.path);
  StartStickers();
  Quit(*run);
}

// A logout or a kill ends the album whatever a parent set: the page is saved
// and nothing waits for an answer.
TEST_F(Album, TheSessionsEndSavesThePageAndEndsWithZeroAlsoWhereQuittingIsOff) {
  struct Case {
    int signal;
    std::vector<std::string> arguments;
  };
  for (const Case& c : {Case{SIGTERM, {}}, Case{SIGHUP, {}}, Case{SIGQUIT, {}}, Case{SIGTERM, {"--noquit"}},
                        Case{SIGHUP, {"--noquit"}}}) {
    SCOPED_TRACE(std::string{strsignal(c.signal)} + (c.arguments.empty() ? "" : " " + c.arguments[0]));
    ProgramDirectory directory;
    directory.SkipFirstUseHelp();
    auto run = Start(directory, {}, {}, c.arguments);
    StartStickers();
    PlaceSticker(1, 500, 400);
    kill(run->Pid(), c.signal);
    EXPECT_EQ(run->WaitForExit(2000), 0);
    const Point at = CentredOn(DataImage("s0101"), 500, 400);
    EXPECT_EQ(directory.Read("save5/page01.sav"), PageFile({{0, at.x, at.y, 11, 0}}));
  }
}

// A folder where the page file goes: its saves fail, and the page is kept beside it.
TEST_F(Album, TheSessionsEndWithAPageThatCantBeSavedAsksNothingAndKeepsThePage) {
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "while the close asks to retry" : "on the page");
    ProgramDirectory directory;
    directory.SkipFirstUseHelp();
    std::filesystem::create_directories(directory.File("save5/page01.sav"));
    auto run = Start(directory);
    StartStickers();
    PlaceSticker(1, 500, 400);
    if (closing) {
      person->Key("q");
      Pause(700);
      ASSERT_TRUE(run->Running()) << "the close must ask";
    }
    kill(run->Pid(), SIGTERM);
    EXPECT_EQ(run->WaitForExit(2000), 0);
    EXPECT_TRUE(std::filesystem::is_directory(directory.File("save5/page01.sav")));
    const Point at = CentredOn(DataImage("s0101"), 500, 400);
    EXPECT_EQ(directory.Read("save5/page01.rescued.sav"), PageFile({{0, at.x, at.y, 11, 0}}));
  }
}

}  // namespace
