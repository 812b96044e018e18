// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print/pdf_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "platform/kernel/kernel.h"
#include "platform/win32_extensions.h"

namespace platform::print {
namespace {

// Finds the user's documents folder, builds a file name from a document's title and the time, and
// stores the PDF there without replacing anything. SavePdf writes and syncs a hidden temporary
// file first and only then gives it the final name, so a half-written file never stands under that
// name. Failures come back as an empty string, with the reason in `error` where there is one.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
    return entry->pw_dir;
  return {};
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a quoted path that
// is absolute or starts with $HOME.
std::string ReadUserDirs(const std::string& file, const std::string& home) {
  // Through the layer's open, so that a FIFO in its place can't hold the print up.
  HANDLE opened = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return {};
  std::ifstream in{StreamPathOfFile(opened)};
  // Closed only after the stream has been opened through the path made from this handle.
  CloseHandle(opened);
  std::string line;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    if (line.compare(start, key.size(), key) != 0) continue;
    size_t open = start + key.size();
    size_t close = line.find('"', open);
    if (close == std::string::npos) continue;
    std::string value = line.substr(open, close - open);
    if (value.starts_with("$HOME")) {
      std::string rest = value.substr(5);
      // "$HOME" alone and "$HOME/Texts" are taken, but "$HOMEWORK" is another variable, so the
      // search goes on with the next line.
      if (!rest.empty() && rest[0] != '/') continue;
      return home + rest;
    }
    if (value.starts_with("/")) return value;
  }
  return {};
}

// Makes only the last folder of the path; its parent must exist. EEXIST from mkdir counts as
// success because another process may have made the folder since the stat.
bool MakeFolder(const std::string& folder, std::string& error) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    error = folder + " is not a folder";
    return false;
  }
  if (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return true;
  error = "cannot create " + folder + ": " + std::strerror(errno);
  return false;
}

// Puts the number before the last dot: "a.pdf" with 2 gives "a (2).pdf". Number 1 is the plain
// name.
std::string WithNumber(const std::string& fileName, int number) {
  if (number == 1) return fileName;
  size_t dot = fileName.rfind('.');
  std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
  return stem + " (" + std::to_string(number) + ")" + extension;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes, std::string& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so the loop goes on from `done`. A signal just
    // repeats the call, and a result of zero is reported as a full disk instead of looping for
    // ever.
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string{"cannot write the file: "} + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Forces the data to disk before SavePdf gives the file its final name.
  if (fsync(fd) != 0) {
    error = std::string{"cannot write the file: "} + std::strerror(errno);
    return false;
  }
  return true;
}

// Creates a hidden temporary file beside the target; its path, or empty.
std::string CreateTemporary(const std::string& folder, int& fd) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    std::string path = folder + "/.printing-" + suffix + ".part";
    // O_EXCL makes the call fail on an existing name, and only that failure leads to another
    // random suffix. The umask applies to 0666 here, and the saved file keeps the resulting mode,
    // being the same file.
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return path;
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

std::string DocumentsFolder() {
  std::string home = HomeFolder();
  if (home.empty()) return {};
  std::string config = home + "/.config";
  // A relative XDG_CONFIG_HOME is ignored and ~/.config stays in use.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') config = xdg;
  std::string documents = ReadUserDirs(config + "/user-dirs.dirs", home);
  return documents.empty() ? home + "/Documents" : documents;
}

std::string PdfFileName(const std::string& documentName, std::time_t when) {
  std::string name;
  for (unsigned char c : documentName) {
    bool unsafe = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                  c == '<' || c == '>' || c == '|';
    if (unsafe) c = ' ';
    // Spaces at the start and repeated ones are dropped, including those that replaced another
    // character: "a/b: c" becomes "a b c".
    if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
    // Drops every leading dot, which would hide the file.
    if (c == '.' && name.empty()) continue;
    name += static_cast<char>(c);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // 120 bytes, the space, the 19-byte stamp and ".pdf" make 144, and " (999)" brings that to 150,
  // below the usual 255-byte limit for a name.
  if (name.size() > 120) name.resize(120);
  if (name.empty()) name = "Printed document";
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
  return name + " " + stamp + ".pdf";
}

std::string SavePdf(const std::string& folder, const std::string& fileName, const std::vector<unsigned char>& bytes,
                    std::string& error) {
  if (folder.empty()) {
    error = "there is no documents folder (HOME is not set)";
    return {};
  }
  if (!MakeFolder(folder, error)) return {};
  int fd = -1;
  std::string temporary = CreateTemporary(folder, fd);
  if (temporary.empty()) {
    error = "cannot create a file in " + folder + ": " + std::strerror(errno);
    return {};
  }
  bool written = WriteAll(fd, bytes, error);
  // close can be the first to report a failed write. It runs in either case, but does not
  // overwrite an error from WriteAll.
  if (close(fd) != 0 && written) {
    error = std::string{"cannot write the file: "} + std::strerror(errno);
    written = false;
  }
  if (!written) {
    unlink(temporary.c_str());
    return {};
  }
  // A hard link appears whole or not at all and fails on an existing name.
  for (int number = 1; number < 1000; ++number) {
    std::string target = folder + "/" + WithNumber(fileName, number);
    if (link(temporary.c_str(), target.c_str()) == 0) {
      // Both names now lead to the same file, so removing the temporary one leaves the saved
      // document.
      unlink(temporary.c_str());
      return target;
    }
    if (errno == EEXIST) continue;
    // Where links are not supported, a rename that refuses to replace.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) {
      // The rename moves the temporary file itself, so nothing is left to unlink on success.
      if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
      if (errno == EEXIST) continue;
    }
    error = "cannot save " + target + ": " + std::strerror(errno);
    break;
  }
  // When all 999 names were taken the loop sets no message. `error` has to come in empty for this
  // text to appear.
  if (error.empty()) error = "no free file name in " + folder;
  unlink(temporary.c_str());
  return {};
}

}  // namespace platform::print
