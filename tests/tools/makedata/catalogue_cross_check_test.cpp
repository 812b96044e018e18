// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own catalogue against what the build wrote: every data file
// the start-up check asks for, and the song, are in the program directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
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
  EXPECT_EQ(checked, 2 * NumberOfStickers + NumberOfPages + NumberOfTools + NumberOfSheets + 7);
  EXPECT_TRUE(std::filesystem::is_regular_file(InProgramDirectory(MusicFiles[0])));
}

// The build knows a generated file by its list of outputs, and makes again
// only what is on it: whatever the generator writes into data5 must be there.
TEST(Catalogue, TheBuildDeclaresEveryDataFileTheGeneratorWrites) {
  std::ifstream list(GUMLEAF_DECLARED_OUTPUTS);
  ASSERT_TRUE(list) << GUMLEAF_DECLARED_OUTPUTS;
  std::set<std::filesystem::path> declared;
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) declared.insert(std::filesystem::path(line).lexically_normal());
  const std::filesystem::path data = std::filesystem::path(GUMLEAF_PROGRAM_DIR) / "data5";
  int written = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file()) continue;
    ++written;
    EXPECT_EQ(declared.count(entry.path().lexically_normal()), 1u) << entry.path() << " is not among the outputs";
  }
  EXPECT_GT(written, 2 * NumberOfStickers);
}

}  // namespace
