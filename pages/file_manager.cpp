// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/file_manager.h"

#include <cstring>

#include "settings/directories.h"
#include "settings/log.h"

// Reads and writes one file at a time, keeping its own position that Seek moves and that Read and
// Write start from and advance. OpenRead either maps the whole file, and Read then copies from the
// view, or sets m_hIO, and Read then goes through the handle. A mapped file leaves m_hIO invalid,
// which is how Write knows to refuse it. Close puts the state back for the next open.
CFileManager::CFileManager(int32_t useMapping) : m_useMapping{useMapping} {}

CFileManager::~CFileManager() {
  if (IsOpen()) Close();
}

bool CFileManager::IsOpen() const {
  return m_pView || m_hMapping || m_hFile != INVALID_HANDLE_VALUE;
}

void CFileManager::MakeFullPath(std::string& result, const std::string& name) {
  if (!ApplicationDirectory.empty())
    result = ApplicationDirectory + name;
  else
    result += name;
}

HANDLE CFileManager::OpenRead(const std::string& name) {
  std::string path;
  MakeFullPath(path, name);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // Stored before the checks below, so that Close or the destructor can still release the handle
  // when one of them returns null.
  m_hFile = file;
  m_size = GetFileSize(file, nullptr);
  if (m_size == INVALID_FILE_SIZE) return nullptr;
  if (!m_useMapping) {
    m_hIO = file;
    return file;
  }
  // An empty file is not mapped: the open succeeds and every Read fails.
  if (m_size > 0) {
    m_hMapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!m_hMapping) return nullptr;
    m_pView = static_cast<const BYTE*>(MapViewOfFile(m_hMapping, FILE_MAP_READ, 0, 0, 0));
    if (!m_pView) return nullptr;
  }
  return file;
}

HANDLE CFileManager::OpenWrite(const std::string& name) {
  std::string path;
  MakeFullPath(path, name);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  m_hFile = m_hIO = file;
  return file;
}

bool CFileManager::Close() {
  // The first failure's code is kept and set again at the end, since later releases could
  // overwrite it. The view goes before its mapping, and the mapping before the file.
  DWORD firstError = ERROR_SUCCESS;
  bool allReleased = true;
  auto failed = [&] {
    if (allReleased) firstError = GetLastError();
    allReleased = false;
  };
  // What was released is forgotten at once, so that a second Close never
  // touches a handle twice.
  if (m_pView) {
    if (UnmapViewOfFile(m_pView)) m_pView = nullptr;
    else failed();
  }
  if (m_hMapping) {
    if (CloseHandle(m_hMapping)) m_hMapping = nullptr;
    else failed();
  }
  if (m_hFile != INVALID_HANDLE_VALUE) {
    // Both handles name the same file when it is not mapped, so they are forgotten together.
    if (CloseHandle(m_hFile)) m_hFile = m_hIO = INVALID_HANDLE_VALUE;
    else failed();
  }
  if (allReleased) {
    m_hIO = INVALID_HANDLE_VALUE;
    m_size = 0;
    m_position = 0;
  }
  SetLastError(firstError);
  return allReleased;
}

bool CFileManager::Read(void* buffer, DWORD count, DWORD* received) {
  bool result = true;
  if (m_pView) {
    if (m_size == 0) {
      count = 0;
      result = false;
    }
    // A request past the end still delivers what is left, but returns false: with size 100 and
    // position 90, asking for 20 copies 10, moves to 100 and reports 10.
    if (m_size - m_position < count) {
      count = m_size - m_position;
      SetLastError(ERROR_INVALID_PARAMETER);
      result = false;
    }
    if (count > 0) {
      std::memcpy(buffer, m_pView + m_position, count);
      m_position += count;
    }
  } else if (m_hIO == INVALID_HANDLE_VALUE || m_position == m_size) {
    count = 0;
    result = false;
  } else {
    // Seek changes only m_position, so the system's file pointer is set from it before each
    // transfer.
    if (SetFilePointer(m_hIO, static_cast<LONG>(m_position), nullptr, FILE_BEGIN) ==
        INVALID_SET_FILE_POINTER)
      return false;
    DWORD delivered = 0;
    // Unlike the mapped branch, a read cut short by the end of the file returns true, so the
    // caller has to compare the received count.
    result = ReadFile(m_hIO, buffer, count, &delivered, nullptr);
    if (result && delivered > 0) m_position += delivered;
    count = delivered;  // what really arrived, not what was asked for
  }
  if (received) *received = count;
  return result;
}

bool CFileManager::Seek(LONG offset, int origin) {
  int64_t target;
  switch (origin) {
    case 0: target = offset; break;
    case 1: target = static_cast<int64_t>(m_position) + offset; break;
    case 2: target = static_cast<int64_t>(m_size) - offset; break;
    default: return false;
  }
  bool inside = target >= 0 && target <= static_cast<int64_t>(m_size);
  if (!inside) SetLastError(ERROR_INVALID_PARAMETER);
  // A target outside the file still moves the position, to the nearer end: with size 100, seeking
  // to 120 leaves it at 100 and returns false.
  m_position = static_cast<DWORD>(target < 0 ? 0 : target > m_size ? m_size : target);
  return inside;
}

DWORD CFileManager::GetPosition() { return m_position; }

DWORD CFileManager::GetSize() { return m_size; }

bool CFileManager::Write(const void* buffer, DWORD count, DWORD* written) {
  if (written) *written = 0;
  // Nothing can be written without a handle for it: a mapped or closed file.
  if (m_hIO == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (SetFilePointer(m_hIO, static_cast<LONG>(m_position), nullptr, FILE_BEGIN) ==
      INVALID_SET_FILE_POINTER)
    return false;
  DWORD done = 0;
  bool result = WriteFile(m_hIO, buffer, count, &done, nullptr);
  if (result) {
    m_position += done;
    if (written) *written = done;
  }
  return result;
}

void CFileManager::CheckForAndCreateDirectory(const std::string& name) {
  DWORD attributes = GetFileAttributesA(name.c_str());
  // The invalid value has every bit set, the directory bit included, so it needs its own test or a
  // missing folder would pass for an existing one.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    CreateDirectoryA(name.c_str(), nullptr);
  WriteLog("CFileManager::CheckForAndCreateDirectory %s", name.c_str());
}
