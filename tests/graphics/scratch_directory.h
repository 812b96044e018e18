// A fresh program directory for one test: the current directory and
// ApplicationDirectory point at it, and the diagnostic log is on, so a test
// can read the lines its code wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "settings/directories.h"
#include "settings/log.h"

namespace test {

class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "gumleaf-pages-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    ApplicationDirectory = m_dir.string();
    loggingEnabled = true;
  }

  void TearDown() override {
    loggingEnabled = false;
    ApplicationDirectory.clear();
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_dir);
  }

  // The log's lines without their time stamps; the log starts empty again.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    std::ifstream in(m_dir / "log.txt");
    for (std::string line; std::getline(in, line);) {
      size_t text = line.find(":  ");
      lines.push_back(text == std::string::npos ? line : line.substr(text + 3));
    }
    in.close();
    std::filesystem::remove(m_dir / "log.txt");
    return lines;
  }

  const std::filesystem::path& Dir() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
  std::filesystem::path m_previous;
};

}  // namespace test
