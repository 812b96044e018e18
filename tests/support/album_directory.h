// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh current directory for one test of the program, which is also its
// application directory; the log lands there when the test switches it on.
#pragma once

#include <string>
#include <vector>

#include "settings/directories.h"
#include "settings/log.h"
#include "tests/support/log_reader.h"
#include "tests/support/scratch_directory.h"

class AlbumDirTest : public test_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    ApplicationDirectory = m_dir.string();
  }
  void TearDown() override {
    loggingEnabled = false;
    ApplicationDirectory.clear();
    ScratchDirTest::TearDown();
  }

  // The log's messages so far; the log starts empty again.
  std::vector<std::string> TakeLog() const { return test_support::TakeLog(m_dir / "log.txt"); }
};

// The same with the log on from the start, so a test can read the lines its code wrote.
class LoggedAlbumDirTest : public AlbumDirTest {
 protected:
  void SetUp() override {
    AlbumDirTest::SetUp();
    loggingEnabled = true;
  }
};
