// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/binary_in_file.h"

#include "platform/win32.h"

// The file is opened by the layer, which never waits on a FIFO or a device and
// keeps only a regular file; the stream then reads exactly that file.
CBinaryInFile::CBinaryInFile(const std::string& name) {
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw "couldn't open file";
  open(StreamPathOfFile(file), std::ios::binary | std::ios::in);
  CloseHandle(file);
  if (!is_open()) throw "couldn't open file";
}

int32_t CBinaryInFile::ReadInt() {
  if (eof()) throw "unexpected end of file";
  unsigned char bytes[4] = {};
  read(reinterpret_cast<char*>(bytes), sizeof bytes);
  if (bad()) throw "file read failed";
  if (gcount() < 4) throw "unexpected end of file";
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

std::string CBinaryInFile::ReadString() {
  int32_t length = ReadInt();
  // A damaged length must not make us hold gigabytes the file doesn't have.
  if (length < 0 || length > Remaining()) throw "unexpected end of file";
  std::string text(static_cast<size_t>(length), '\0');
  read(text.data(), length);
  if (bad()) throw "file read failed";
  return text;
}

std::streamoff CBinaryInFile::Remaining() {
  std::streampos here = tellg();
  seekg(0, std::ios::end);
  std::streampos fileEnd = tellg();
  seekg(here);
  if (here == std::streampos(-1) || fileEnd == std::streampos(-1) || fail()) throw "file read failed";
  return fileEnd - here;
}
