#include "pages/binary_out_file.h"

#include "platform/win32.h"
#include "settings/log.h"

CBinaryOutFile::CBinaryOutFile(const std::string& name)
    : std::ofstream{ToHostPath(name), std::ios::binary | std::ios::out | std::ios::trunc} {
  WriteLog("%s", name.c_str());
  if (!is_open()) throw "couldn't open file";
}

void CBinaryOutFile::WriteInt(int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 24)};
  write(bytes, sizeof bytes);
  if (bad()) throw "file write failed";
}

void CBinaryOutFile::WriteString(const std::string& text) {
  WriteInt(static_cast<int32_t>(text.size()));
  write(text.data(), static_cast<std::streamsize>(text.size()));
  if (bad()) throw "file write failed";
}
