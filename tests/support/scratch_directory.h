// SPDX-License-Identifier: GPL-3.0-or-later
// Scratch folders for tests: a fresh folder under the temporary directory,
// removed with everything in it when it goes, and a fixture that runs each
// test with one as its current directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace test_support {

// A whole file's bytes; empty when it can't be read.
inline std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh folder "gumleaf-<purpose>-XXXXXX" under the temporary directory, so
// that a leftover names its test; the caller removes it.
inline std::filesystem::path MakeScratchFolder(const std::string& purpose) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("gumleaf-" + purpose + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder: " + pattern);
  return pattern;
}

class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& purpose = "test") : m_path{MakeScratchFolder(purpose)} {}
  // GUMLEAF_KEEP_E2E keeps it for a look.
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!std::getenv("GUMLEAF_KEEP_E2E")) std::filesystem::remove_all(m_path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_path / relative; }

  // Writes `bytes` (any contiguous range of chars or bytes) to a file of the folder; returns its path.
  template <typename Range>
  std::string Write(const std::filesystem::path& relative, const Range& bytes) const {
    const std::filesystem::path file = m_path / relative;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(std::data(bytes)), static_cast<std::streamsize>(std::size(bytes)));
    return file.string();
  }

 private:
  std::filesystem::path m_path;
};

// Each test runs in a fresh current directory.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    m_scratch = std::make_unique<ScratchDirectory>();
    m_dir = m_scratch->Path();
    std::filesystem::current_path(m_dir);
  }
  void TearDown() override {
    std::filesystem::current_path(m_previous);
    m_scratch.reset();
  }

  static void MakeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Contents(const std::string& path) { return test_support::Contents(path); }

  std::filesystem::path m_previous, m_dir;

 private:
  std::unique_ptr<ScratchDirectory> m_scratch;
};

}  // namespace test_support
