// A fresh directory for one test, made current while the test runs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    // mkdtemp replaces the X's in place, so this string must be writable and afterwards holds the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "gumleaf-kernel-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    std::filesystem::current_path(m_dir);
  }
  void TearDown() override {
    // Leaves the directory before deleting it, so the process is not left with a current directory
    // that no longer exists.
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_dir);
  }

  std::filesystem::path m_previous, m_dir;
};
