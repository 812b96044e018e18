// Kernel services: the thread's last error, files and mappings, directories,
// the named mutex and the shared section.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/types.h"

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_GEN_FAILURE 31
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_NAME 123
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_ALREADY_EXISTS 183
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_NOT_OWNER 288
#define ERROR_FILE_INVALID 1006
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_CLASS_ALREADY_EXISTS 1410

#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)0xFFFFFFFF)

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define PAGE_READONLY 0x02
#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND 0x0042

typedef size_t SIZE_T;

// Global memory. GMEM_FIXED blocks are their own handle (the address);
// GMEM_MOVEABLE ones must be locked to reach their bytes. GlobalUnlock returns
// FALSE with last error 0 once the lock count reaches 0 (always for a fixed
// block); GlobalFree returns NULL on success and the handle on failure.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL handle);
BOOL GlobalUnlock(HGLOBAL handle);
HGLOBAL GlobalFree(HGLOBAL handle);
SIZE_T GlobalSize(HGLOBAL handle);

namespace platform::kernel {
// How many bytes of a global block lie at and after `address`; false when the
// address is in no block. Lets readers of in-memory structures stay inside.
bool GlobalBlockExtent(const void* address, size_t& bytesFromAddress);
}  // namespace platform::kernel

DWORD GetLastError();
void SetLastError(DWORD code);

// The one conversion every path takes on its way to the operating system:
// backslashes become slashes. The program's names ("\data5\s0101.dat") stay
// as they are everywhere else; file streams it opens itself take their names
// through this too.
std::string ToHostPath(std::string_view path);

// Files. Sharing modes are accepted and not enforced; overlapped I/O and
// template files are not supported (pass NULL). Only regular files open: a
// folder, FIFO, socket or device at the name fails (ERROR_ACCESS_DENIED),
// without waiting for a peer.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPVOID overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// A name under which a standard file stream reaches exactly the file that the
// handle holds open, whatever its own name points at by then; valid while the
// handle is open. Empty for a handle that is no open file.
std::string StreamPathOfFile(HANDLE file);
// Closes a file, mapping or mutex handle.
BOOL CloseHandle(HANDLE object);

// Read-only mappings of a file (PAGE_READONLY / FILE_MAP_READ). Unnamed only.
// A view stays valid after its mapping and file handles are closed.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                     SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID view);

// Directories and attributes. A plain file reports FILE_ATTRIBUTE_ARCHIVE
// (with FILE_ATTRIBUTE_READONLY when it can't be written), a directory
// FILE_ATTRIBUTE_DIRECTORY.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
DWORD GetFileAttributesA(LPCSTR name);
BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES security);

// The directory, private to this user, where the layer keeps what processes
// of the same user share: the named mutexes' lock files (with their shared
// sections) and the window layer's sockets. It is $XDG_RUNTIME_DIR/gumleaf,
// or /tmp/gumleaf-<uid> when that is unset or not absolute; created 0700 if
// missing, and refused (empty result) unless it is a real directory, not a
// link, owned by the user and closed to everyone else; the reason for a
// refusal is told once on standard error.
std::string PrivateRuntimeDirectory();

// Named mutexes, held across processes of the same user for as long as the
// handle is open (or the process lives). The first process to create a name
// gets last error 0 and, with initialOwner, ownership for the calling thread;
// every later one gets ERROR_ALREADY_EXISTS and no ownership. A name must be
// given; it may carry a "Local\" or "Global\" prefix, and must not otherwise
// contain a slash or backslash (ERROR_INVALID_NAME).
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// The 4 bytes shared by every process that holds the same named mutex, zero
// for the first of them (also after a previous holder crashed). FALSE when
// the handle is not a named mutex of this layer.
BOOL ReadSharedSection(HANDLE mutex, DWORD* value);
BOOL WriteSharedSection(HANDLE mutex, DWORD value);

// A variable in the section shared by all instances of the program. Until it
// is bound to the program's named mutex (and after that mutex is closed) it is
// an ordinary variable of this process, zero at start.
template <typename T>
class SharedSection {
  static_assert(sizeof(T) <= sizeof(void*), "the section holds one 32-bit value");

 public:
  void Bind(HANDLE namedMutex) { m_mutex = namedMutex; }

  operator T() const {
    DWORD value = m_local;
    if (m_mutex) ReadSharedSection(m_mutex, &value);
    return FromBits(value);
  }

  SharedSection& operator=(T value) {
    m_local = ToBits(value);
    if (m_mutex) WriteSharedSection(m_mutex, m_local);
    return *this;
  }

 private:
  static DWORD ToBits(T value) {
    if constexpr (std::is_pointer_v<T>)
      return static_cast<DWORD>(reinterpret_cast<uintptr_t>(value));
    else
      return static_cast<DWORD>(value);
  }
  static T FromBits(DWORD bits) {
    if constexpr (std::is_pointer_v<T>)
      return reinterpret_cast<T>(static_cast<uintptr_t>(bits));
    else
      return static_cast<T>(bits);
  }

  HANDLE m_mutex{nullptr};
  DWORD m_local{0};
};
