// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own catalogue against what the build wrote: every data file
// the start-up check asks for, and the song, are in the program directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "settings/file_catalogue.h"

namespace {

std::string InProgramDirectory(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return std::string(GUMLEAF_PROGRAM_DIR) + (name.front() == '/' ? "" : "/") + name;
}

TEST(Catalogue, EveryFileTheProgramChecksForWasGenerated) {
  int checked = 0;
  for (const RequiredFiles& step : StartupCheckOrder)
    for (const char* name : step.names) {
      EXPECT_TRUE(std::filesystem::is_regular_file(InProgramDirectory(name))) << name;
      ++checked;
    }
  EXPECT_EQ(checked, 224 + 8 + 8 + 8 + 224 + 7);
  EXPECT_TRUE(std::filesystem::is_regular_file(InProgramDirectory(MusicFiles[0])));
}

}  // namespace
