// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostic log as tests read it: each line's message, after its time stamp.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> LogMessages(const std::filesystem::path& file) {
  std::vector<std::string> messages;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t text = line.find(":  ");
    messages.push_back(text == std::string::npos ? line : line.substr(text + 3));
  }
  return messages;
}

// The messages so far; the log starts empty again.
inline std::vector<std::string> TakeLog(const std::filesystem::path& file) {
  std::vector<std::string> messages = LogMessages(file);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return messages;
}

}  // namespace test_support
