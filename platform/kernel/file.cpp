// SPDX-License-Identifier: GPL-3.0-or-later
// Files over POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

#include "platform/kernel/file_object.h"
#include "platform/kernel/kernel.h"
#include "platform/win32_extensions.h"

using platform::kernel::ErrorFromErrno;
using platform::kernel::FileObject;

namespace {

// Implements the Win32 file calls on POSIX descriptors, each owned by a FileObject behind a kernel
// handle. CreateFileA maps access and disposition to open flags, keeps only regular files and
// records the requested access, which ReadFile and WriteFile check before they touch the
// descriptor. The file position lives in the descriptor, so reads, writes and SetFilePointer all
// share it. CloseHandle takes the object out of the handle table, whatever its kind, and reports a
// failed close of a file.
int OpenFlags(DWORD access, DWORD disposition, bool* known) {
  *known = true;
  int flags = O_CLOEXEC;
  bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return flags;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    default: *known = false; return flags;
  }
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD, HANDLE templateFile) {
  bool known = false;
  int flags = OpenFlags(access, disposition, &known);
  // Everything is checked before open runs, because open itself may create or empty the file.
  // Truncating an existing file needs write access, so that disposition is refused without
  // GENERIC_WRITE.
  if (!name || !known || templateFile ||
      (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = ToHostPath(name);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  // Windows reports whether CREATE_ALWAYS / OPEN_ALWAYS found the file already there.
  bool existed = false;
  // This has to be asked before open, since afterwards the file exists either way. Dispositions
  // without O_CREAT never report an existing file, so they skip the stat.
  if (flags & O_CREAT) {
    struct stat before {};
    existed = stat(path.c_str(), &before) == 0;
  }
  // Opened without blocking, so that a FIFO or a device at the name can't hold
  // the caller up; only a regular file is kept, and it then reads and writes as usual.
  int descriptor = open(path.c_str(), flags | O_NONBLOCK, 0666);
  if (descriptor < 0) {
    SetLastError(ErrorFromErrno(errno, path));
    return INVALID_HANDLE_VALUE;
  }
  // A folder is no file to Windows (opening one without backup semantics is
  // refused), and a FIFO, socket or device is none to the program.
  struct stat opened {};
  if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) ||
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(descriptor);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }

  // From here the FileObject owns the descriptor and closes it in its destructor, so this function
  // must not close it again.
  HANDLE handle = platform::kernel::AddObject(std::make_unique<FileObject>(
      descriptor, (access & GENERIC_READ) != 0, (access & GENERIC_WRITE) != 0));
  if (!handle) return INVALID_HANDLE_VALUE;
  bool reportsExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  // The last error is set on success too: it is how a caller that got a valid handle learns
  // whether the file was already there.
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// Repeats the system read until count bytes have arrived or the file ends, since one read may
// return fewer. A request for 100 bytes with 30 left reads 30, then 0, and succeeds with *read at
// 30. A count of 0 succeeds without a system call, even with a null buffer.
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read, LPVOID overlapped) {
  if (read) *read = 0;
  auto* file = platform::kernel::Find<FileObject>(handle);
  if (!file) return FALSE;
  if (overlapped || (!buffer && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  while (done < count) {
    ssize_t got = ::read(file->Descriptor(), static_cast<char*>(buffer) + done, count - done);
    // A signal arriving before any data was transferred is no failure, so the same request is made
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      SetLastError(ErrorFromErrno(errno));
      // Bytes from earlier rounds are already in the buffer and the position has moved past them,
      // so they are reported even though the call fails.
      if (read) *read = done;
      return FALSE;
    }
    if (got == 0) break;  // end of file: success with fewer bytes
    done += static_cast<DWORD>(got);
  }
  if (read) *read = done;
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD written, LPVOID overlapped) {
  if (written) *written = 0;
  auto* file = platform::kernel::Find<FileObject>(handle);
  if (!file) return FALSE;
  if (overlapped || (!buffer && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  while (done < count) {
    ssize_t put = ::write(file->Descriptor(), static_cast<const char*>(buffer) + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that accepts nothing counts as a full disk; retrying it could loop forever. Bytes
    // written in earlier rounds are still reported through written.
    if (put <= 0) {
      SetLastError(put < 0 ? ErrorFromErrno(errno) : ERROR_DISK_FULL);
      if (written) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(put);
  }
  if (written) *written = done;
  return TRUE;
}

// Works out an absolute target from the base and the signed distance, then seeks once, so a
// rejected request leaves the position where it was. With a high part, both halves are joined as
// unsigned values, so that a low half with its top bit set doesn't spill into the high one: high
// -1 and low -10 join to 0xFFFFFFFFFFFFFFF6, which is -10 again.
DWORD SetFilePointer(HANDLE handle, LONG distance, LPLONG distanceHigh, DWORD method) {
  auto* file = platform::kernel::Find<FileObject>(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  // Without the high part the distance is a signed 32-bit value.
  int64_t move = distanceHigh
                     ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                            static_cast<uint32_t>(distance))
                     : distance;
  int64_t base = 0;
  if (method == FILE_CURRENT) {
    // A seek by 0 only reads the position. As with the fstat below, failure gives -1, which the
    // shared check on base turns into an error while errno is still fresh.
    base = lseek(file->Descriptor(), 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat status {};
    base = fstat(file->Descriptor(), &status) == 0 ? status.st_size : -1;
  } else if (method != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (base < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  int64_t target = base + move;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // The largest position allowed without a high part is therefore 0xFFFFFFFE.
  if (!distanceHigh && target > std::numeric_limits<uint32_t>::max() - 1) {
    SetLastError(ERROR_INVALID_PARAMETER);  // the result could not be told from a failure
    return INVALID_SET_FILE_POINTER;
  }
  if (lseek(file->Descriptor(), target, SEEK_SET) < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  // A low part equal to INVALID_SET_FILE_POINTER is told from a failure by a cleared last error.
  if (static_cast<DWORD>(target) == INVALID_SET_FILE_POINTER) SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target);
}

// Splits the 64-bit size into two halves when sizeHigh is given: 5368709120 bytes come back as
// high 1 and low 1073741824. Without it, sizes from 0xFFFFFFFF up are refused.
DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  auto* file = platform::kernel::Find<FileObject>(handle);
  if (!file) return INVALID_FILE_SIZE;
  struct stat status {};
  if (fstat(file->Descriptor(), &status) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(status.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  else if (size >= INVALID_FILE_SIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);  // too large to report in 32 bits
    return INVALID_FILE_SIZE;
  }
  // Reached with this value only when sizeHigh was given; the cleared last error marks it as a
  // real low half.
  if (static_cast<DWORD>(size) == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE handle) {
  auto* file = platform::kernel::Find<FileObject>(handle);
  if (!file) return FALSE;
  if (fsync(file->Descriptor()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// The handle is gone once RemoveObject succeeds, even if the close then fails, so a caller can't
// retry with it. Objects other than files are simply destroyed when the pointer goes out of scope.
BOOL CloseHandle(HANDLE handle) {
  std::unique_ptr<platform::kernel::KernelObject> object = platform::kernel::RemoveObject(handle);
  if (!object) return FALSE;
  auto* file = dynamic_cast<FileObject*>(object.get());
  // Closing explicitly lets the error be seen, which the destructor can't report. Close also
  // clears the stored descriptor, so the destructor doesn't close it a second time.
  if (file && !file->Close()) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// Gives a path that names the open descriptor, such as /proc/self/fd/7 for descriptor 7, or an
// empty string when no file is found. The path is good only while the handle stays open, because
// the number can be reused afterwards.
std::string StreamPathOfFile(HANDLE handle) {
  auto* file = platform::kernel::Find<FileObject>(handle);
  if (!file) return {};
  return "/proc/self/fd/" + std::to_string(file->Descriptor());
}
