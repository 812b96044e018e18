// SPDX-License-Identifier: GPL-3.0-or-later
// Kernel services: the thread's last error, files and mappings, directories,
// global memory and the named mutex.
#pragma once

#include <cstddef>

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

DWORD GetLastError();
void SetLastError(DWORD code);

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
// Puts the file's data on the disk; FALSE when the disk refuses it (an I/O
// error, no space left), which a later close might not report.
BOOL FlushFileBuffers(HANDLE file);
// Closes a file, mapping or mutex handle. The handle is gone either way; a
// file whose close fails (its last data not written) returns FALSE.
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

// Named mutexes, held across processes of the same user for as long as the
// handle is open (or the process lives). The first process to create a name
// gets last error 0 and, with initialOwner, ownership for the calling thread;
// every later one gets ERROR_ALREADY_EXISTS and no ownership. A name must be
// given; it may carry a "Local\" or "Global\" prefix, and must not otherwise
// contain a slash or backslash (ERROR_INVALID_NAME).
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
