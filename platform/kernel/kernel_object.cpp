// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kernel/kernel_object.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/common/handle_table.h"
#include "platform/common/never_destroyed.h"

namespace platform::kernel {
namespace {

// Gives kernel objects 32-bit handles through one table shared by the process, and translates
// errno values into Windows error codes. AddObject passes ownership to the table, FindObject lends
// a pointer while the table keeps the object, and RemoveObject passes ownership back, so dropping
// its result destroys the object. These three leave the reason for a failure in the thread's last
// error, while ErrorFromErrno returns its code for the caller to set.
HandleTable<KernelObject>& Objects() {
  static NeverDestroyed<HandleTable<KernelObject>> objects{HandleKind::Kernel};
  return *objects;
}

// Handles are 32-bit tokens; anything wider can't be one of ours.
bool IsToken(HANDLE handle) { return reinterpret_cast<uintptr_t>(handle) <= 0xFFFFFFFFu; }

}  // namespace

HANDLE AddObject(std::unique_ptr<KernelObject> object) {
  uint32_t token = Objects().Add(std::move(object));
  if (token == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return HandleOf<HANDLE>(token);
}

KernelObject* FindObject(HANDLE handle) {
  // The width is tested first because a wider value cut to 32 bits could match a live token:
  // 0x100000005 would become 5.
  KernelObject* object = IsToken(handle) ? Objects().Get(TokenOf(handle)) : nullptr;
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

std::unique_ptr<KernelObject> RemoveObject(HANDLE handle) {
  std::unique_ptr<KernelObject> object;
  if (IsToken(handle)) object = Objects().Remove(TokenOf(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

DWORD ErrorFromErrno(int error, const std::string& hostPath) {
  switch (error) {
    case ENOENT: {
      // Windows tells a missing file from a missing folder on the way to it.
      std::string::size_type slash = hostPath.find_last_of('/');
      // Without a slash, or with the only one at 0 as in "/a", the parent is the working directory
      // or the root, so no folder is looked up.
      if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
      struct stat parent {};
      if (stat(hostPath.substr(0, slash).c_str(), &parent) == 0 && S_ISDIR(parent.st_mode))
        return ERROR_FILE_NOT_FOUND;
      return ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the process's file-size limit: no more room, as on a full disk
      return ERROR_DISK_FULL;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace platform::kernel
