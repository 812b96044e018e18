// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh current directory, where the log lands; the
// lines are read whole, time stamps and all.
class LogTest : public test_support::ScratchDirTest {
 protected:
  // The switch is a global and outlives the test. Clearing it here also covers a test that an
  // assertion ended early; the first test insists on finding it off.
  void TearDown() override {
    loggingEnabled = false;
    ScratchDirTest::TearDown();
  }
  // getline drops the line ends, so a final newline adds no entry but two in a row give an empty
  // one. A log that doesn't exist reads as no lines.
  static std::vector<std::string> Lines() {
    std::ifstream in("log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(LogTest, SwitchedOffWritesNothingAndLeavesAnExistingLogAlone) {
  ASSERT_FALSE(loggingEnabled) << "a normal build must not log";
  // Being switched off counts as success: 1 comes back though no file is made.
  EXPECT_EQ(WriteLog("hello %i", 1), 1);
  EXPECT_FALSE(fs::exists("log.txt"));

  // The temporary stream closes at the end of this statement, so the old line is on disk before
  // WriteLog runs.
  std::ofstream("log.txt") << "old\n";
  EXPECT_EQ(WriteLog("hello"), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"old"});
}

TEST_F(LogTest, EachCallAppendsOneStampedLine) {
  loggingEnabled = true;
  EXPECT_EQ(WriteLog("first %s %i", "line", 7), 1);
  EXPECT_EQ(WriteLog("second"), 1);

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  long stamps[2];
  const char* texts[2] = {"first line 7", "second"};
  for (int i = 0; i < 2; ++i) {
    // A line is the stamp, a colon, two spaces and the text, hence the 3 skipped below.
    size_t colon = lines[i].find(":  ");
    ASSERT_NE(colon, std::string::npos) << lines[i];
    stamps[i] = std::stol(lines[i].substr(0, colon));
    EXPECT_EQ(lines[i].substr(colon + 3), texts[i]);
  }
  // Equal stamps are allowed, since both calls can fall within one tick of the clock.
  EXPECT_LE(stamps[0], stamps[1]);
}

TEST_F(LogTest, MessageEndingInNewlineIsFollowedByAnEmptyLine) {
  loggingEnabled = true;
  WriteLog("ends here\n");
  auto lines = Lines();
  // The message's own newline ends the first line and the one WriteLog adds ends a second, empty
  // one.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("ends here"), std::string::npos);
  EXPECT_EQ(lines[1], "");
}

TEST_F(LogTest, UnwritableDirectoryReturnsZero) {
  loggingEnabled = true;
  fs::create_directory("log.txt");  // a directory where the file should be
  EXPECT_EQ(WriteLog("lost"), 0);
}

}  // namespace
