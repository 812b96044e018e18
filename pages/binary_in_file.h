// SPDX-License-Identifier: GPL-3.0-or-later
// A binary file read as 32-bit little-endian integers and counted strings.
// Every failure is thrown as a constant text.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class CBinaryInFile : public std::ifstream {
 public:
  // Throws "couldn't open file" when the name can't be opened as a file.
  explicit CBinaryInFile(const std::string& name);

  // Throws "unexpected end of file" when the file ends before 4 bytes, "file
  // read failed" after a hard read error.
  int32_t ReadInt();
  // Throws "unexpected end of file" at once for a negative length or one
  // beyond the end of the file.
  std::string ReadString();

 private:
  // Bytes between the read position and the end of the file.
  std::streamoff Remaining();
};
