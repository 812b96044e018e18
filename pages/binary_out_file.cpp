// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/binary_out_file.h"

#include <cerrno>

#include "platform/win32.h"
#include "settings/log.h"

// The layer creates the file (a FIFO or a device at the name is refused, not
// waited on), and the stream then writes exactly the file it created.
CBinaryOutFile::CBinaryOutFile(const std::string& name, Creation creation) {
  const DWORD disposition = creation == Creation::NewOnly ? CREATE_NEW : CREATE_ALWAYS;
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    m_file = file;
    open(StreamPathOfFile(file), std::ios::binary | std::ios::out | std::ios::trunc);
  }
  // The system's reason for a failed open outlasts the log line, for callers that report it.
  const int openError = errno;
  WriteLog("%s", name.c_str());
  if (!is_open()) {
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    errno = openError;
    throw "couldn't open file";
  }
}

CBinaryOutFile::~CBinaryOutFile() {
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
}

bool CBinaryOutFile::Complete() {
  errno = 0;
  flush();
  const bool written = !fail();
  int error = errno;
  const bool onDisk = written && FlushFileBuffers(m_file);
  if (written && !onDisk) error = errno;
  close();
  const bool streamClosed = !fail();
  if (onDisk && !streamClosed) error = errno;
  const bool fileClosed = CloseHandle(m_file);
  if (onDisk && streamClosed && !fileClosed) error = errno;
  m_file = INVALID_HANDLE_VALUE;
  errno = error ? error : EIO;
  return onDisk && streamClosed && fileClosed;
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
