// SPDX-License-Identifier: GPL-3.0-or-later
// A file that pictures and other byte readers read through.
#pragma once

#include <string>

#include "platform/win32.h"

class CFile {
 public:
  virtual ~CFile() = default;

  // Both return a non-null handle on success and null on failure.
  virtual HANDLE OpenRead(const std::string& name) = 0;
  virtual HANDLE OpenWrite(const std::string& name) = 0;
  // True when everything was released.
  virtual bool Close() = 0;
  virtual bool Read(void* buffer, DWORD count, DWORD* received = nullptr) = 0;
  // origin 0: from the start, 1: from the position, 2: backwards from the end.
  virtual bool Seek(LONG offset, int origin) = 0;
  virtual DWORD GetPosition() = 0;
  virtual DWORD GetSize() = 0;
  virtual bool Write(const void* buffer, DWORD count, DWORD* written = nullptr) = 0;
};
