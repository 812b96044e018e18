// SPDX-License-Identifier: GPL-3.0-or-later
// What the kernel area's handles name, and the helpers its files share.
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/types.h"

namespace platform::kernel {

// Files, mappings and mutexes; each releases its descriptor when destroyed.
class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// Stores the object and returns its handle, or NULL (ERROR_NOT_ENOUGH_MEMORY)
// when the table is full.
HANDLE AddObject(std::unique_ptr<KernelObject> object);

// The object of the given type that the handle names, or null with
// ERROR_INVALID_HANDLE for a stale, foreign or malformed handle.
KernelObject* FindObject(HANDLE handle);

template <typename T>
T* Find(HANDLE handle) {
  KernelObject* object = FindObject(handle);
  T* typed = dynamic_cast<T*>(object);
  if (object && !typed) SetLastError(ERROR_INVALID_HANDLE);
  return typed;
}

std::unique_ptr<KernelObject> RemoveObject(HANDLE handle);

// The Windows error code for an errno value of a failed call on a path (the
// path decides between ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND).
DWORD ErrorFromErrno(int error, const std::string& hostPath = {});

// The working directory's name as GetCurrentDirectoryA told it: names under
// it are from then on opened relative to the working directory (ToHostPath).
void NoteWorkingDirectoryName(const std::string& name);

}  // namespace platform::kernel
