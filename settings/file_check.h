// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up check that every data file the program will load is present.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// One presence check below a directory: 0 not yet tested, 1 missing, 2 present.
class CFileCheck {
 public:
  explicit CFileCheck(const std::string& directory) : m_directory{directory} {}
  virtual ~CFileCheck() = default;
  CFileCheck(const CFileCheck&) = delete;
  CFileCheck& operator=(const CFileCheck&) = delete;

  virtual bool IsPresent() const = 0;
  // The full path tested last: for a failed check, the missing file.
  virtual const char* GetFullPath() const { return m_fullPath.c_str(); }
  virtual std::string GetFullPathString() const { return m_fullPath; }

 protected:
  // Opening and closing the file is the test, so a file that exists but
  // can't be read counts as missing.
  void Test(const char* name);

  std::string m_directory;
  std::string m_fullPath;
  int32_t m_state{0};
};

// The names of a table in order, up to the first missing one.
class CFileListCheck : public CFileCheck {
 public:
  CFileListCheck(const std::string& directory, const char* const* names, size_t count);
  bool IsPresent() const override { return m_state == 2; }
};

class CSingleFileCheck : public CFileCheck {
 public:
  CSingleFileCheck(const std::string& directory, const char* name);
  bool IsPresent() const override { return m_state == 2; }
};

// The whole start-up check: the catalogue's tables and pictures in their
// order, ending at the first file that is missing.
class CCheckFile {
 public:
  explicit CCheckFile(const std::string& directory);
  virtual ~CCheckFile() = default;

  int32_t m_missing{0};
  std::string m_missingFile;  // full path; empty when nothing is missing
};
