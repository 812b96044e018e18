// SPDX-License-Identifier: GPL-3.0-or-later
// A binary file written as 32-bit little-endian integers and counted strings.
// Every failure is thrown as a constant text.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/win32.h"

class CBinaryOutFile : public std::ofstream {
 public:
  enum class Creation {
    Replace,  // creates the file or cuts an existing one to zero length
    NewOnly,  // fails when anything at all has the name, a link included
  };

  // Opens the file and logs its name; throws "couldn't open file" (errno
  // then holds the system's reason) when it can't be opened.
  explicit CBinaryOutFile(const std::string& name, Creation creation = Creation::Replace);
  ~CBinaryOutFile() override;
  CBinaryOutFile(const CBinaryOutFile&) = delete;
  CBinaryOutFile& operator=(const CBinaryOutFile&) = delete;

  // Both throw "file write failed" after a hard write error.
  void WriteInt(int32_t value);
  // The length as an integer, then the bytes: no terminator, no padding.
  void WriteString(const std::string& text);

  // Writes out what the stream holds, puts it on the disk and closes the
  // file; false with errno set when any step fails (a full disk, an I/O
  // error reported only by the flush or the close).
  bool Complete();

 private:
  // The file as the layer created it, kept open so that its data can be
  // forced to the disk and its close checked.
  HANDLE m_file{INVALID_HANDLE_VALUE};
};
