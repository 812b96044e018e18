// Where the user's private run-time files live: $XDG_RUNTIME_DIR, else a
// folder of the user's own under /tmp.
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/user/remote_window.h"

namespace platform::user {
namespace {

bool IsPrivateDirectory(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::string PrivateRuntimeDirectory() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && IsPrivateDirectory(xdg)) return xdg;
  std::string fallback = "/tmp/gumleaf-" + std::to_string(getuid());
  mkdir(fallback.c_str(), 0700);
  return IsPrivateDirectory(fallback) ? fallback : std::string{};
}

}  // namespace platform::user
