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

// The names every build of the album shares to find the others.
inline constexpr char AlbumClassName[] = "GumleafClass5";
inline constexpr char AlbumInstanceName[] = "S-5f0c2a7e-93d1-4b6a-8e24-c1d7a9b30f58";
static_assert(sizeof(AlbumInstanceName) - 1 == 38);

class SingleInstanceGuard : public HandleOwner {
 public:
  // 1 when this is the only instance, 0 when another one runs; that one is
  // then brought to the front.
  int Check(const char* className, const char* instanceName);
  // 1 when no instance runs, and none can start while this guard lives; 0
  // when one runs, which is left as it is.
  int Claim(const char* className, const char* instanceName);
  HANDLE GetHandle() const { return m_handle; }
};

// The first instance's main window, in the section all instances share.
extern SharedSection<HWND> sharedMainWindow;
extern SingleInstanceGuard instanceGuard;
