// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/file_check.h"

#include "pages/binary_in_file.h"
#include "settings/file_catalogue.h"

// Tests data files by opening each one for reading, and stops at the first that won't open. The
// constructors do all the work, so a finished check object already holds its answer. CCheckFile
// runs one short-lived check per entry of StartupCheckOrder and copies the path out before that
// check is destroyed.
void CFileCheck::Test(const char* name) {
  m_fullPath = m_directory + name;
  try {
    CBinaryInFile file{m_fullPath};
    file.close();
    m_state = 2;
  } catch (...) {
    m_state = 1;
  }
}

CFileListCheck::CFileListCheck(const std::string& directory, const char* const* names, size_t count)
    : CFileCheck{directory} {
  for (size_t i = 0; i < count; ++i) {
    Test(names[i]);
    // Stopping here leaves m_fullPath on the missing name; an empty list leaves m_state at 0,
    // which isn't present either.
    if (m_state != 2) break;
  }
}

CSingleFileCheck::CSingleFileCheck(const std::string& directory, const char* name) : CFileCheck{directory} {
  Test(name);
}

CCheckFile::CCheckFile(const std::string& directory) {
  for (const RequiredFiles& required : StartupCheckOrder) {
    bool present;
    std::string path;
    if (required.isList) {
      CFileListCheck check{directory, required.names.data(), required.names.size()};
      present = check.IsPresent();
      path = check.GetFullPathString();
    } else {
      CSingleFileCheck check{directory, required.names.front()};
      present = check.IsPresent();
      path = check.GetFullPathString();
    }
    if (!present) {
      m_missing = 1;
      m_missingFile = path;
      return;
    }
  }
}
