// SPDX-License-Identifier: GPL-3.0-or-later
// Only one instance of the program runs: a named mutex tells a later start
// that an earlier one runs, and the earlier one is brought to the front.
#pragma once

#include "platform/win32.h"

// Owns one system handle and closes it when destroyed.
class HandleOwner {
 public:
  HandleOwner() = default;
  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;
  virtual ~HandleOwner();

 protected:
  HANDLE m_handle{nullptr};
};

class SingleInstanceGuard : public HandleOwner {
 public:
  // 1 when this is the only instance, 0 when another one runs.
  int Check(const char* className, const char* instanceName);
  HANDLE GetHandle() const { return m_handle; }
};

// The first instance's main window, in the section all instances share.
extern SharedSection<HWND> sharedMainWindow;
extern SingleInstanceGuard instanceGuard;
