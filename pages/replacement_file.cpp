// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/replacement_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/win32.h"

namespace {

// A name taken by anything (a stale file, a planted link) is passed over for
// another; only a folder that refuses new files ends the search.
constexpr int NameAttempts = 16;

std::string PartialName(const std::string& path, int attempt) {
  if (attempt == 0) return path + ".new";
  static std::mt19937 pick{std::random_device{}()};
  char tag[16];
  std::snprintf(tag, sizeof tag, ".%08x", static_cast<unsigned>(pick()));
  return path + tag + ".new";
}

std::string SystemReason(int error) { return std::generic_category().message(error); }

}  // namespace

CReplacementFile::CReplacementFile(const std::string& path) : m_path{path} {
  for (int attempt = 0; attempt < NameAttempts && !m_stream; ++attempt) {
    const std::string candidate = PartialName(path, attempt);
    try {
      m_stream = std::make_unique<CBinaryOutFile>(candidate, CBinaryOutFile::Creation::NewOnly);
      m_partialPath = candidate;
    } catch (const char*) {
      const int error = errno;
      if (error != EEXIST) {
        Fail(error);
        return;
      }
    }
  }
  if (!m_stream) Fail(EEXIST);
}

CReplacementFile::~CReplacementFile() {
  m_stream.reset();
  if (!m_partialPath.empty() && !m_placed) std::remove(ToHostPath(m_partialPath).c_str());
}

void CReplacementFile::Fail(int error) {
  if (m_failure.empty()) m_failure = SystemReason(error);
}

bool CReplacementFile::Commit() {
  if (!m_stream) return false;
  // A full disk shows here, when the buffered bytes reach it; some I/O errors
  // only when the file's data is forced to the disk or the file is closed.
  if (!m_stream->Complete()) {
    Fail(errno);
    return false;
  }
  std::error_code error;
  std::filesystem::rename(ToHostPath(m_partialPath), ToHostPath(m_path), error);
  if (error) {
    Fail(error.value());
    return false;
  }
  m_placed = true;
  return true;
}
