// SPDX-License-Identifier: GPL-3.0-or-later
// The installed `gumleaf5` command: prepares the user's album folder and starts
// the album in it, passing the options on. The album itself takes every file
// from its current directory.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/album_folder.h"
#include "launcher/texts.h"

namespace {

// Where this command lies; the album and its data are found beside it, so
// that an installation works under any prefix (and in a staging folder).
std::string OwnFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string self(path, static_cast<size_t>(length));
  return self.substr(0, self.rfind('/'));
}

std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string{resolved} : path;
}

// A --version followed by a time names a page's version (--restore-page N
// --version TIME), which needs the folder as any other command.
bool OnlyAsksForAnswers(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return true;
    if (std::strcmp(argv[i], "--version") != 0) continue;
    if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) ++i;
    else return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string here = OwnFolder();
  const std::string program = here + "/" GUMLEAF_PROGRAM_FROM_LAUNCHER;
  // --help and --version need no album folder.
  if (!OnlyAsksForAnswers(argc, argv)) {
    std::string error;
    const int folder =
        launcher::PrepareAlbumFolder(launcher::DataHome(), Resolved(here + "/" GUMLEAF_DATA_FROM_LAUNCHER), error);
    if (folder < 0) {
      std::fprintf(stderr, "gumleaf5: %s\n", error.c_str());
      return 1;
    }
    const bool entered = fchdir(folder) == 0;
    close(folder);
    if (!entered) {
      std::fprintf(stderr, "gumleaf5: %s\n", launcher::Text(IDS_CANNOT_ENTER, std::strerror(errno)).c_str());
      return 1;
    }
  }
  execv(program.c_str(), argv);
  std::fprintf(stderr, "gumleaf5: %s\n", launcher::Text(IDS_CANNOT_START, program.c_str(), std::strerror(errno)).c_str());
  return 1;
}
