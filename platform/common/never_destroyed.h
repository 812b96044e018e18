// SPDX-License-Identifier: GPL-3.0-or-later
// A process-wide object that is made on first use and never destroyed.
//
// The program's own static objects close their windows, DCs, cursors and
// files in their destructors at exit, in whatever order statics go; and the
// detached instance-link thread may post to the queue while they do. So the
// tables and the queue those calls reach must outlive every static. Kept in
// static storage rather than on the heap: nothing is allocated, and a leak
// checker sees nothing lost.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace platform {

template <typename T>
class NeverDestroyed {
 public:
  template <typename... Args>
  explicit NeverDestroyed(Args&&... args) {
    ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
  }
  NeverDestroyed(const NeverDestroyed&) = delete;
  NeverDestroyed& operator=(const NeverDestroyed&) = delete;

  T& get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }
  T& operator*() { return get(); }
  T* operator->() { return &get(); }

 private:
  alignas(T) std::byte m_storage[sizeof(T)];
};

}  // namespace platform
