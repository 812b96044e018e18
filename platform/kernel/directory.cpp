// SPDX-License-Identifier: GPL-3.0-or-later
// The current directory, attributes and folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_object.h"
#include "platform/win32_extensions.h"

using platform::kernel::ErrorFromErrno;

// Answers current directory and attribute queries and creates folders through POSIX calls, turning
// errno into Win32 last errors. File names from the caller go through ToHostPath first, and an
// empty result is reported as ERROR_PATH_NOT_FOUND before any system call is made with it.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  std::vector<char> path(256);
  // ERANGE only means the buffer is too small, so it doubles from 256 until the path fits; any
  // other error ends the call.
  while (!getcwd(path.data(), path.size())) {
    if (errno != ERANGE) {
      SetLastError(ErrorFromErrno(errno));
      return 0;
    }
    path.resize(path.size() * 2);
  }
  DWORD length = static_cast<DWORD>(std::strlen(path.data()));
  platform::kernel::NoteWorkingDirectoryName(path.data());
  // For a path of 5 characters, size 5 copies nothing and returns 6, while size 6 copies all 6
  // bytes and returns 5.
  if (!buffer || size <= length) return length + 1;  // the size needed, with the terminator
  std::memcpy(buffer, path.data(), length + 1);
  return length;
}

DWORD GetFileAttributesA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string path = ToHostPath(name);
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0) {
    // errno belongs to this call only if stat ran, so the empty path is told apart first.
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, path));
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(status.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
  // access asks about the process's own rights, so the flag can differ between users of the same
  // file.
  if (access(path.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = ToHostPath(name);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (mkdir(path.c_str(), 0777) != 0) {
    // Windows reports a name that is already taken, file or folder, the same way.
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS
                 : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : ErrorFromErrno(errno, path));
    return FALSE;
  }
  return TRUE;
}
