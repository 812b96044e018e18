#include "pages/binary_in_file.h"

#include "platform/win32.h"

CBinaryInFile::CBinaryInFile(const std::string& name)
    : std::ifstream{ToHostPath(name), std::ios::binary | std::ios::in} {
  // A folder opens as a stream here but is no file to read.
  DWORD attributes = GetFileAttributesA(name.c_str());
  bool isFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (!is_open() || isFolder) throw "couldn't open file";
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
  std::streampos end = tellg();
  seekg(here);
  if (here == std::streampos(-1) || end == std::streampos(-1) || fail()) throw "file read failed";
  return end - here;
}
