// Read-only files and the current directory, the least the music needs until the
// full file services arrive: open existing files for reading, read, close.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/common/handle_table.h"
#include "platform/kernel/kernel.h"

namespace {

// Owns one descriptor and closes it on destruction; -1 means none, so an object whose open failed
// closes nothing.
struct OpenFile {
  int fd{-1};
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

// The one table behind these calls, built on first use: CreateFileA adds to it, ReadFile looks
// handles up and CloseHandle removes them.
platform::HandleTable<OpenFile>& Files() {
  static platform::HandleTable<OpenFile> files{platform::HandleKind::Kernel};
  return files;
}

// Errors without a case of their own, such as EIO, come out as ERROR_INVALID_PARAMETER.
DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EISDIR: return ERROR_ACCESS_DENIED;
    default: return ERROR_INVALID_PARAMETER;
  }
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE) {
  // The access must equal GENERIC_READ exactly; adding GENERIC_WRITE is refused as well.
  if (!name || access != GENERIC_READ || disposition != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path{name};
  for (char& c : path)
    if (c == '\\') c = '/';
  // Created before the open so that the descriptor has an owner at once, and no failure path has
  // to close it.
  auto file = std::make_unique<OpenFile>();
  file->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file->fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  uint32_t token = Files().Add(std::move(file));
  if (!token) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  return platform::HandleOf<HANDLE>(token);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read, LPVOID) {
  OpenFile* file = Files().Get(platform::TokenOf(handle));
  if (read) *read = 0;
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD total = 0;
  // Short reads are continued. At the end of the file the loop stops early and the call succeeds
  // with a smaller total, possibly 0.
  while (total < count) {
    ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + total, count - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(ErrorFromErrno(errno));
      return FALSE;
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (read) *read = total;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (!Files().Remove(platform::TokenOf(handle))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  // Given a null buffer, getcwd allocates the string with malloc, so it must go back through free;
  // the deleter does that on each return.
  std::unique_ptr<char, decltype(&free)> cwd{getcwd(nullptr, 0), &free};
  if (!cwd) {
    SetLastError(ErrorFromErrno(errno));
    return 0;
  }
  size_t length = std::strlen(cwd.get());
  // A size equal to the length leaves no room for the terminator, so the needed size is returned
  // and the buffer stays untouched.
  if (!buffer || size <= length) return static_cast<DWORD>(length + 1);
  std::memcpy(buffer, cwd.get(), length + 1);
  return static_cast<DWORD>(length);
}
