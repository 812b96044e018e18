// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program. Each test process gets a temporary folder
// and private runtime and state folders of its own (TMPDIR, XDG_RUNTIME_DIR,
// XDG_STATE_HOME), removed
// when it ends: what the layer keeps in the runtime folder (the instance
// link's socket, named mutexes) never reaches the shared /tmp, even from a
// child that ends with _exit or a signal. A test that leaves anything in its
// temporary folder fails, naming what it left. GUMLEAF_KEEP_E2E keeps both.
// The album's texts are English in every test unless it asks for another language.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Children (death tests run this program again) find their parent's folders
// here, use them and leave them to the parent.
constexpr const char* kFoldersVariable = "GUMLEAF_TEST_FOLDERS";

// While ctest runs the suite, its check of /tmp learns the suite's own
// processes here, death tests' children among them.
void NoteThisProcess() {
  std::error_code ignored;
  const fs::path pids{GUMLEAF_TEST_PIDS};
  if (fs::is_directory(pids, ignored)) std::ofstream(pids / std::to_string(getpid()));
}

int LeftBehind(const fs::path& folder) {
  int count = 0;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    std::fprintf(stderr, "left behind in the temporary folder: %s\n", entry.path().filename().c_str());
    ++count;
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  fs::path own;
  NoteThisProcess();
  if (!std::getenv(kFoldersVariable)) {
    // Named with the pid, so that a leftover can be told from another suite's.
    std::string pattern =
        (fs::temp_directory_path() / ("gumleaf-tests-" + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      std::perror(pattern.c_str());
      return 1;
    }
    own = pattern;
    // Other users a test switches to (and the print server's filters) pass through to their folders.
    chmod(own.c_str(), 0711);
    mkdir((own / "tmp").c_str(), 0711);
    mkdir((own / "runtime").c_str(), 0700);
    mkdir((own / "state").c_str(), 0700);
    setenv(kFoldersVariable, own.c_str(), 1);
    setenv("TMPDIR", (own / "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (own / "runtime").c_str(), 1);
    // Where the album rescues pages it can't save: never the user's own.
    setenv("XDG_STATE_HOME", (own / "state").c_str(), 1);
  }
  // The album's words in English whatever the machine's locale; a test of
  // another language sets its own.
  setenv("LANGUAGE", "en", 1);
  int result = RUN_ALL_TESTS();
  if (own.empty()) return result;
  if (std::getenv("GUMLEAF_KEEP_E2E")) {
    std::fprintf(stderr, "kept: %s\n", own.c_str());
    return result;
  }
  if (LeftBehind(own / "tmp") > 0 && result == 0) result = 1;
  std::error_code ignored;
  fs::remove_all(own, ignored);
  return result;
}
