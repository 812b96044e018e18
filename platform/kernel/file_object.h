// SPDX-License-Identifier: GPL-3.0-or-later
// An open file: its descriptor and the access it was opened with.
#pragma once

#include <unistd.h>

#include "platform/kernel/kernel_object.h"

namespace platform::kernel {

class FileObject : public KernelObject {
 public:
  FileObject(int descriptor, bool canRead, bool canWrite)
      : m_descriptor{descriptor}, m_canRead{canRead}, m_canWrite{canWrite} {}
  ~FileObject() override {
    if (m_descriptor >= 0) close(m_descriptor);
  }
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  int Descriptor() const { return m_descriptor; }
  // False with errno set when the system reports the close failed.
  bool Close() {
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return close(descriptor) == 0;
  }
  bool CanRead() const { return m_canRead; }
  bool CanWrite() const { return m_canWrite; }

 private:
  int m_descriptor{-1};
  bool m_canRead{false};
  bool m_canWrite{false};
};

}  // namespace platform::kernel
