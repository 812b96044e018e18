// SPDX-License-Identifier: GPL-3.0-or-later
// Named mutexes as lock files in the user's private runtime directory, and
// the 4 shared bytes kept in the same file.
//
// The first holder takes the lock exclusively, zeroes the shared bytes (with
// room on the disk allocated for them), then keeps a shared lock; every later
// holder keeps a shared lock too, so the name stays taken until the last
// holder closes it or ends. The kernel drops the
// locks of a process that is killed, so a crashed holder never blocks a new
// start, and its stale bytes are zeroed by the next first holder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/runtime_directory.h"
#include "platform/resources/layer_string_ids.h"
#include "platform/resources/string_table.h"
#include "platform/win32_extensions.h"

using platform::kernel::ErrorFromErrno;

namespace {

constexpr size_t kLongestName = 240;  // leaves room for the suffix within a file name

class MutexObject : public platform::kernel::KernelObject {
 public:
  MutexObject(int descriptor, DWORD* section) : m_descriptor{descriptor}, m_section{section} {}
  ~MutexObject() override {
    munmap(m_section, sizeof(DWORD));
    close(m_descriptor);  // drops the lock
  }
  MutexObject(const MutexObject&) = delete;
  MutexObject& operator=(const MutexObject&) = delete;

  void TakeOwnership() {
    m_owner = std::this_thread::get_id();
    m_ownerCount = 1;
  }
  bool Release() {
    if (m_ownerCount == 0 || m_owner != std::this_thread::get_id()) return false;
    --m_ownerCount;
    return true;
  }
  DWORD Load() const { return __atomic_load_n(m_section, __ATOMIC_SEQ_CST); }
  void Store(DWORD value) { __atomic_store_n(m_section, value, __ATOMIC_SEQ_CST); }

 private:
  int m_descriptor{-1};
  DWORD* m_section{nullptr};
  std::thread::id m_owner{};
  int m_ownerCount{0};
};

// Closes a descriptor when the scope ends unless it was handed on.
class ScopedDescriptor {
 public:
  explicit ScopedDescriptor(int descriptor) : m_descriptor{descriptor} {}
  ~ScopedDescriptor() {
    if (m_descriptor >= 0) close(m_descriptor);
  }
  ScopedDescriptor(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
  int Get() const { return m_descriptor; }
  int Release() { return std::exchange(m_descriptor, -1); }

 private:
  int m_descriptor{-1};
};

int FlockRetrying(int descriptor, int operation) {
  int result;
  do result = flock(descriptor, operation);
  while (result != 0 && errno == EINTR);
  return result;
}

// The name without its namespace prefix, or empty when it can't name a file.
std::string_view LockName(std::string_view name) {
  for (std::string_view prefix : {"Local\\", "Global\\"})
    if (name.starts_with(prefix)) name.remove_prefix(prefix.size());
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string_view::npos)
    return {};
  return name;
}

// The guard is off for a reason in the runtime folder (full, no inodes left):
// told once on standard error, as for the folder's own problems.
// `what` is a layer text of a path and the system's reason.
HANDLE GuardOff(const std::string& path, UINT what, int error) {
  platform::kernel::ReportGuardOff(platform::LayerFormat(what, path.c_str(), std::strerror(error)));
  SetLastError(ErrorFromErrno(error, path));
  return nullptr;
}

}  // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string_view lockName = LockName(name);
  if (lockName.empty() || lockName.size() > kLongestName) {
    SetLastError(lockName.empty() ? ERROR_INVALID_NAME : ERROR_FILENAME_EXCED_RANGE);
    return nullptr;
  }
  std::string directory = platform::kernel::PrivateRuntimeDirectory();
  if (directory.empty()) return nullptr;

  // The folder's own lock keeps a newcomer out while a first holder is
  // between its exclusive and its shared lock.
  ScopedDescriptor gate{open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
  if (gate.Get() < 0 || FlockRetrying(gate.Get(), LOCK_EX) != 0) return GuardOff(directory, IDS_LAYER_CANNOT_LOCK, errno);
  std::string path = directory + "/" + std::string{lockName} + ".mutex";
  ScopedDescriptor lock{open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)};
  if (lock.Get() < 0) return GuardOff(path, IDS_LAYER_CANNOT_OPEN, errno);

  bool first = FlockRetrying(lock.Get(), LOCK_EX | LOCK_NB) == 0;
  if (!first && errno != EWOULDBLOCK) return GuardOff(path, IDS_LAYER_CANNOT_LOCK, errno);
  if (first) {
    // The section's bytes get real room on the disk now: a store into a
    // mapped hole that the file system can't fill would kill the process.
    if (ftruncate(lock.Get(), 0) != 0) return GuardOff(path, IDS_LAYER_CANNOT_EMPTY, errno);
    if (const int error = posix_fallocate(lock.Get(), 0, sizeof(DWORD)); error != 0)
      return GuardOff(path, IDS_LAYER_CANNOT_GIVE_ROOM, error);
  }
  struct stat status {};
  if (FlockRetrying(lock.Get(), LOCK_SH | LOCK_NB) != 0 || fstat(lock.Get(), &status) != 0 ||
      status.st_size < static_cast<off_t>(sizeof(DWORD))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  void* section = mmap(nullptr, sizeof(DWORD), PROT_READ | PROT_WRITE, MAP_SHARED, lock.Get(), 0);
  if (section == MAP_FAILED) return GuardOff(path, IDS_LAYER_CANNOT_MAP, errno);

  auto mutex = std::make_unique<MutexObject>(lock.Release(), static_cast<DWORD*>(section));
  if (first && initialOwner) mutex->TakeOwnership();
  HANDLE handle = platform::kernel::AddObject(std::move(mutex));
  if (!handle) return nullptr;
  SetLastError(first ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return handle;
}

BOOL ReleaseMutex(HANDLE handle) {
  auto* mutex = platform::kernel::Find<MutexObject>(handle);
  if (!mutex) return FALSE;
  if (!mutex->Release()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

BOOL ReadSharedSection(HANDLE handle, DWORD* value) {
  auto* mutex = platform::kernel::Find<MutexObject>(handle);
  if (!mutex || !value) return FALSE;
  *value = mutex->Load();
  return TRUE;
}

BOOL WriteSharedSection(HANDLE handle, DWORD value) {
  auto* mutex = platform::kernel::Find<MutexObject>(handle);
  if (!mutex) return FALSE;
  mutex->Store(value);
  return TRUE;
}
