// SPDX-License-Identifier: GPL-3.0-or-later
// Two runs of the generator give the same bytes: the build's run and one
// made here into a fresh folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "generated_files.h"
#include "tests/support/scratch_directory.h"

namespace makedata_test {
namespace {

namespace fs = std::filesystem;

TEST(Generator, SecondRunWritesTheSameBytes) {
  const test_support::ScratchDirectory scratch{"makedata"};
  const std::string command = std::string("\"") + MAKEDATA_EXE + "\" \"" + (scratch / "program").string() + "\" \"" +
                              (scratch / "resources").string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::pair<fs::path, fs::path> folders[] = {
      {scratch / "program", GUMLEAF_PROGRAM_DIR},
      {scratch / "resources", GUMLEAF_RESOURCE_DIR},
  };
  int compared = 0;
  for (const auto& [fresh, built] : folders)
    for (const auto& entry : fs::recursive_directory_iterator(fresh)) {
      if (!entry.is_regular_file()) continue;
      const fs::path other = built / fs::relative(entry.path(), fresh);
      EXPECT_TRUE(ReadAll(entry.path().string()) == ReadAll(other.string())) << other;
      ++compared;
    }
  EXPECT_GT(compared, 470);
}

}  // namespace
}  // namespace makedata_test
