// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <string>

SharedSection<HWND> sharedMainWindow;
SingleInstanceGuard instanceGuard;

HandleOwner::~HandleOwner() {
  if (m_handle) CloseHandle(m_handle);
}

int SingleInstanceGuard::Check(const char* className, const char* instanceName) {
  const std::string mutexName = std::string{className} + instanceName;
  m_handle = CreateMutexA(nullptr, TRUE, mutexName.c_str());
  const DWORD error = GetLastError();
  // The handle stays open until the program ends, so the name exists exactly
  // as long as some instance runs.
  if (m_handle) {
    ReleaseMutex(m_handle);
    sharedMainWindow.Bind(m_handle);
  }
  if (error != ERROR_ALREADY_EXISTS) return 1;

  HWND first = sharedMainWindow;
  if (first) {
    if (IsIconic(first)) ShowWindow(first, SW_RESTORE);
    SetForegroundWindow(first);
    EnableWindow(first, TRUE);
  }
  return 0;
}
