// SPDX-License-Identifier: GPL-3.0-or-later
// Read-only file mappings over mmap.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/common/never_destroyed.h"
#include "platform/kernel/file_object.h"
#include "platform/kernel/kernel.h"

using platform::kernel::ErrorFromErrno;

namespace {

// Holds its own descriptor of the file, so that it outlives the file handle.
class MappingObject : public platform::kernel::KernelObject {
 public:
  MappingObject(int descriptor, uint64_t size) : m_descriptor{descriptor}, m_size{size} {}
  ~MappingObject() override { close(m_descriptor); }
  // A copy would close the same descriptor a second time, perhaps after the number had gone to
  // another file.
  MappingObject(const MappingObject&) = delete;
  MappingObject& operator=(const MappingObject&) = delete;

  int Descriptor() const { return m_descriptor; }
  uint64_t Size() const { return m_size; }

 private:
  int m_descriptor{-1};
  // The limit for views, fixed at creation; it may be less than the file's length.
  uint64_t m_size{0};
};

// The length of every live view, by its address, for UnmapViewOfFile.
class ViewRegistry {
 public:
  void Add(const void* view, size_t length) {
    std::lock_guard lock{m_mutex};
    m_views[view] = length;
  }
  // Finds and erases under one lock, so of two threads unmapping the same address only one gets
  // the length. The address must be exactly the one mmap returned, not one inside the view.
  bool Take(const void* view, size_t* length) {
    std::lock_guard lock{m_mutex};
    auto found = m_views.find(view);
    if (found == m_views.end()) return false;
    *length = found->second;
    m_views.erase(found);
    return true;
  }

 private:
  std::mutex m_mutex;
  std::map<const void*, size_t> m_views;
};

ViewRegistry& Views() {
  static platform::NeverDestroyed<ViewRegistry> views;
  return *views;
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE handle, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name) {
  auto* file = platform::kernel::Find<platform::kernel::FileObject>(handle);
  if (!file) return nullptr;
  if (protect != PAGE_READONLY || name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!file->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  struct stat status {};
  if (fstat(file->Descriptor(), &status) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  uint64_t fileSize = static_cast<uint64_t>(status.st_size);
  // The halves form one 64-bit length: high 1 and low 0 ask for 4 GiB. Zero in both means the
  // file's present length.
  uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  if (size == 0) size = fileSize;
  if (size == 0) {
    SetLastError(ERROR_FILE_INVALID);  // an empty file can't be mapped whole
    return nullptr;
  }
  if (size > fileSize) {
    SetLastError(ERROR_ACCESS_DENIED);  // a read-only mapping can't grow the file
    return nullptr;
  }
  // The duplicate is closed independently of the file handle's descriptor, and the close-on-exec
  // flag keeps it from programs started later.
  int descriptor = fcntl(file->Descriptor(), F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  return platform::kernel::AddObject(std::make_unique<MappingObject>(descriptor, size));
}

LPVOID MapViewOfFile(HANDLE handle, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  auto* mapping = platform::kernel::Find<MappingObject>(handle);
  if (!mapping) return nullptr;
  // Tested before the read flags, so a request for read and write together is refused too.
  if (access & FILE_MAP_WRITE) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (!(access & (FILE_MAP_READ | FILE_MAP_COPY))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
  uint64_t pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  // The offset is checked against the size before the subtraction, which could otherwise wrap
  // below zero. Comparing bytes with what remains also avoids the overflow that offset + bytes
  // could give.
  if (offset % pageSize != 0 || offset >= mapping->Size() ||
      (bytes != 0 && bytes > mapping->Size() - offset)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Zero bytes means the rest of the mapping: with a size of 10000 and an offset of 4096 the view
  // is 5904 bytes long.
  size_t length = bytes != 0 ? bytes : static_cast<size_t>(mapping->Size() - offset);
  // The kernel's mapping holds its own reference to the file, so the view needs neither descriptor
  // afterwards.
  void* view = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, mapping->Descriptor(),
                    static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  Views().Add(view, length);
  return view;
}

BOOL UnmapViewOfFile(LPCVOID view) {
  size_t length = 0;
  // The entry goes before the memory does. Once unmapped, the address may be handed to a new view
  // in another thread, whose entry must not be the one erased here.
  if (!Views().Take(view, &length)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  munmap(const_cast<void*>(view), length);
  return TRUE;
}
