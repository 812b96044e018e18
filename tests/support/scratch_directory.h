// A fresh program directory for one test, with the diagnostic log on, so a
// test can read the lines its code wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/log.h"
#include "tests/support/scratch_dir.h"

namespace test {

class ScratchDirectory : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    loggingEnabled = true;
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
};

}  // namespace test
