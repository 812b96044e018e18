// SPDX-License-Identifier: GPL-3.0-or-later
// A private folder for one fuzz process, removed when the process ends: in
// $GUMLEAF_FUZZ_SCRATCH (the run script's, which it removes even after a
// crash), else in memory where the system offers it. The targets hand their
// inputs to the readers as files there, as the program finds its own files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

class ScratchSpace {
 public:
  ScratchSpace() {
    const char* base = std::getenv("GUMLEAF_FUZZ_SCRATCH");
    if (!base || !*base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string{base} + "/gumleaf-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    m_folder = pattern;
  }
  ScratchSpace(const ScratchSpace&) = delete;
  ScratchSpace& operator=(const ScratchSpace&) = delete;
  ~ScratchSpace() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  const std::filesystem::path& Folder() const { return m_folder; }

  // `name` is relative to the folder, with forward slashes; false when the
  // file could not be written whole.
  bool Write(const std::string& name, const uint8_t* data, size_t size) const {
    const std::filesystem::path path = m_folder / name;
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool whole = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && whole;
  }

 private:
  std::filesystem::path m_folder;
};

}  // namespace fuzz
