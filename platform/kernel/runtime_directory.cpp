// SPDX-License-Identifier: GPL-3.0-or-later
// The user's private folder for what processes of the same user share.
//
// Under /tmp anyone may have put something at our folder's name before us: a
// link to elsewhere, a folder of their own or one open to all, a plain file.
// None of it is followed or written: the folder is refused, and the reason is
// told once on standard error, for the single-instance guard and the window
// link are off without the folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/runtime_directory.h"
#include "platform/kernel/testing.h"
#include "platform/resources/layer_string_ids.h"
#include "platform/resources/string_table.h"

using platform::kernel::ErrorFromErrno;

namespace {

std::mutex stateLock;  // the fallback root and the last report
std::string fallbackRoot = "/tmp";

// Why the folder at `path` is not ours alone, or empty when it is.
std::string ProblemWith(const std::string& path) {
  using platform::LayerFormat;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return LayerFormat(IDS_LAYER_CANNOT_EXAMINE, path.c_str(), std::strerror(errno));
  if (S_ISLNK(status.st_mode)) return LayerFormat(IDS_LAYER_IS_SYMBOLIC_LINK, path.c_str());
  if (!S_ISDIR(status.st_mode)) return LayerFormat(IDS_LAYER_NOT_A_FOLDER, path.c_str());
  if (status.st_uid != geteuid()) return LayerFormat(IDS_LAYER_OTHER_USERS_FOLDER, path.c_str(), status.st_uid);
  if (status.st_mode & 077) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return LayerFormat(IDS_LAYER_OPEN_TO_OTHERS, path.c_str(), mode);
  }
  return {};
}

}  // namespace

void platform::kernel::ReportGuardOff(const std::string& reason) {
  static std::string reported;
  std::string line = "gumleaf: " + platform::LayerFormat(IDS_LAYER_GUARD_OFF, reason.c_str()) + "\n";
  std::lock_guard lock{stateLock};
  if (line == reported) return;
  reported = line;
  std::fputs(line.c_str(), stderr);
}

std::string platform::kernel::PrivateRuntimeDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path;
  {
    std::lock_guard lock{stateLock};
    path = runtime && runtime[0] == '/' ? std::string{runtime} + "/gumleaf"
                                        : fallbackRoot + "/gumleaf-" + std::to_string(geteuid());
  }
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    int error = errno;
    ReportGuardOff(platform::LayerFormat(IDS_LAYER_CANNOT_CREATE, path.c_str(), std::strerror(error)));
    SetLastError(ErrorFromErrno(error, path));
    return {};
  }
  if (std::string problem = ProblemWith(path); !problem.empty()) {
    ReportGuardOff(problem);
    SetLastError(ERROR_ACCESS_DENIED);
    return {};
  }
  return path;
}

namespace platform::kernel::testing {

void SetRuntimeFallbackRoot(const std::string& root) {
  std::lock_guard lock{stateLock};
  fallbackRoot = root.empty() ? "/tmp" : root;
}

}  // namespace platform::kernel::testing
