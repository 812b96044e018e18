/*
 * Creates a uniquely named directory under the system's temporary folder, writes byte vectors into
 * it as binary files, and removes it with its contents on destruction.
 */
#include "midi_fixtures.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gumleaf-music-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
  m_path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // Passing an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string ScratchDirectory::Write(const std::string& name, const Bytes& bytes) const {
  std::string path = (m_path / name).string();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}
