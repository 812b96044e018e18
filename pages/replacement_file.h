// SPDX-License-Identifier: GPL-3.0-or-later
// A file written beside the one it replaces and put in its place only when
// all of it is written, so that a failed or interrupted write leaves the old
// file whole. The new file is created under a fresh name, exclusively: a link
// or a file planted beside the old one is never followed, reused or cut.
#pragma once

#include <memory>
#include <string>

#include "pages/binary_out_file.h"

class CReplacementFile {
 public:
  // Creates the new file in the folder of `path` (a program path with
  // backslashes); on failure Stream() is null and FailureReason() says why.
  explicit CReplacementFile(const std::string& path);
  // Removes the new file unless it was put in place.
  ~CReplacementFile();
  CReplacementFile(const CReplacementFile&) = delete;
  CReplacementFile& operator=(const CReplacementFile&) = delete;

  CBinaryOutFile* Stream() { return m_stream.get(); }
  // Closes the new file and renames it over `path`; false with the reason when
  // the file couldn't be created, written or put in place.
  bool Commit();
  // The system's reason for the first failure ("Permission denied"), or empty.
  const std::string& FailureReason() const { return m_failure; }
  // Records a failure (an errno value) met while the caller wrote the stream.
  void Fail(int error);

 private:
  std::string m_path;
  std::string m_partialPath;
  std::unique_ptr<CBinaryOutFile> m_stream;
  std::string m_failure;
  bool m_placed{false};
};
