// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <string>

SharedSection<HWND> sharedMainWindow;
SingleInstanceGuard instanceGuard;

HandleOwner::~HandleOwner() {
  if (m_handle) CloseHandle(m_handle);
}

int SingleInstanceGuard::Claim(const char* className, const char* instanceName) {
  const std::string mutexName = std::string{className} + instanceName;
  m_handle = CreateMutexA(nullptr, TRUE, mutexName.c_str());
  const DWORD error = GetLastError();
  // The handle stays open as long as the guard, so the name exists exactly
  // as long as some instance runs.
  if (m_handle) ReleaseMutex(m_handle);
  return error == ERROR_ALREADY_EXISTS ? 0 : 1;
}

int SingleInstanceGuard::Check(const char* className, const char* instanceName) {
  const int only = Claim(className, instanceName);
  if (m_handle) sharedMainWindow.Bind(m_handle);
  if (only) return 1;

  HWND first = sharedMainWindow;
  if (first) {
    if (IsIconic(first)) ShowWindow(first, SW_RESTORE);
    SetForegroundWindow(first);
    EnableWindow(first, TRUE);
  }
  return 0;
}
