// SPDX-License-Identifier: GPL-3.0-or-later
// The program's files: reads through a read-only mapping of the whole file
// (or through the handle), names completed by the application directory.
#pragma once

#include <string>

#include "pages/file.h"
#include "platform/win32.h"

class CFileManager : public CFile {
 public:
  explicit CFileManager(int32_t useMapping);
  // Closes a file that is still open, so that a failed OpenRead leaks nothing.
  ~CFileManager() override;
  CFileManager(const CFileManager&) = delete;
  CFileManager& operator=(const CFileManager&) = delete;

  HANDLE OpenRead(const std::string& name) override;
  HANDLE OpenWrite(const std::string& name) override;
  bool Close() override;
  bool Read(void* buffer, DWORD count, DWORD* received = nullptr) override;
  bool Seek(LONG offset, int origin) override;
  DWORD GetPosition() override;
  DWORD GetSize() override;
  bool Write(const void* buffer, DWORD count, DWORD* written = nullptr) override;

  // With an application directory: result = directory + name. Without one the
  // name is appended to what result already holds.
  void MakeFullPath(std::string& result, const std::string& name);
  // Makes the folder (relative to the current directory) unless a folder of
  // that name is there; a plain file of that name is left alone.
  void CheckForAndCreateDirectory(const std::string& name);

 private:
  bool IsOpen() const;

  const BYTE* m_pView{nullptr};
  HANDLE m_hIO{INVALID_HANDLE_VALUE};
  DWORD m_size{0};
  DWORD m_position{0};
  HANDLE m_hFile{INVALID_HANDLE_VALUE};
  HANDLE m_hMapping{nullptr};
  int32_t m_useMapping{1};
};
