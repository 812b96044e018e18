// A fresh current directory for one test, which is also the application
// directory; the log lands there when a test switches it on.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/directories.h"
#include "settings/log.h"

// Moves the process into a new folder for the length of a test and puts it back afterwards. SetUp
// remembers the old current directory before anything can fail, because googletest runs TearDown
// even after a fatal failure there. TearDown also resets the logging switch and
// ApplicationDirectory, which are globals that the next test would inherit.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "gumleaf-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    std::filesystem::current_path(m_dir);
    ApplicationDirectory = m_dir.string();
  }
  void TearDown() override {
    loggingEnabled = false;
    ApplicationDirectory.clear();
    // Leaves the folder before deleting it, so the process never stands in a removed directory.
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_dir);
  }

  static void MakeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::vector<std::string> LogTexts() {
    std::vector<std::string> texts;
    std::ifstream in("log.txt");
    // Keeps what follows the first colon and two spaces: "x:  saved" gives "saved".
    for (std::string line; std::getline(in, line);) texts.push_back(line.substr(line.find(":  ") + 3));
    return texts;
  }

  std::filesystem::path m_previous, m_dir;
};
