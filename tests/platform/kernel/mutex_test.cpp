// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/runtime_directory.h"
#include "platform/kernel/testing.h"
#include "platform/win32.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// Tests named mutexes and the shared section that goes with each, with forked children as the
// other processes. The fixture points XDG_RUNTIME_DIR at a scratch folder before any fork, so
// parent and children meet under the same names. Children answer through exit codes and a pair of
// pipes, because an expectation that failed inside a child would not reach the parent's results.
// The later tests turn to the folder itself: its mode, a full file system, and things planted in
// its place, where creating the mutex must fail.
constexpr const char* kName = "GumleafTestClassS-0c6f1d2e-5b8a-4e7d-9a31-2f4b6c8d0e1f";

// Each test gets its own runtime directory, so no real instance is disturbed.
class MutexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = getenv("XDG_RUNTIME_DIR");
    // In m_previous an unset variable and an empty one look alike, so this flag tells TearDown
    // whether to restore or to unset.
    m_hadPrevious = previous != nullptr;
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (previous) m_previous = previous;
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
  }
  void TearDown() override {
    if (m_hadPrevious) setenv("XDG_RUNTIME_DIR", m_previous.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }

  test_support::ScratchDirectory m_scratch{"runtime"};
  // Must stay declared after m_scratch, since members are initialised in declaration order and
  // this one reads the other.
  const fs::path m_runtime{m_scratch.Path()};
  std::string m_previous;
  bool m_hadPrevious{false};
};

// Another process of the program: runs body in a child and tells its result.
class ChildProcess {
 public:
  // Both pipes are made before the fork so that each side inherits them; each then closes the ends
  // it doesn't use. The child leaves through _exit, so it never returns into the test and runs no
  // destructors or exit handlers of the parent's.
  explicit ChildProcess(const std::function<int(int readyPipe, int goPipe)>& body) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      close(go[1]);
      _exit(body(ready[1], go[0]));
    }
    // If the parent kept this write end open, WaitReady would block for ever on a child that died
    // without signalling, instead of reading end of file and returning false.
    close(ready[1]);
    close(go[0]);
    m_ready = ready[0];
    m_go = go[1];
  }
  ~ChildProcess() {
    // A failed ASSERT leaves the test early, perhaps with the child still blocked on its pipe, so
    // it is killed and reaped here.
    if (m_pid > 0 && !m_reaped) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    close(m_ready);
    close(m_go);
  }
  // Waits until the child says it is ready (a byte on its pipe).
  bool WaitReady() {
    char byte;
    return read(m_ready, &byte, 1) == 1;
  }
  void Go() {
    char byte = 1;
    (void)!write(m_go, &byte, 1);
  }
  void Kill() { kill(m_pid, SIGKILL); }
  // The child's exit code, or -1 when it did not end normally.
  int Wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    // Once reaped, the pid may be given to another process, so the destructor must not signal it.
    m_reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid{-1};
  int m_ready{-1}, m_go{-1};
  bool m_reaped{false};
};

// The child's half of the handshake, matched by WaitReady in the parent.
void Signal(int pipe) {
  char byte = 1;
  (void)!write(pipe, &byte, 1);
}
// Takes one byte, so each Go releases one Await. A Go sent early stays in the pipe, and the order
// of the two doesn't matter.
void Await(int pipe) {
  char byte;
  (void)!read(pipe, &byte, 1);
}

// A failed read gives 0xDEADBEEF rather than 0, so it can't pass for a freshly zeroed section.
DWORD SectionOf(HANDLE mutex) {
  DWORD value = 0xDEADBEEF;
  return ReadSharedSection(mutex, &value) ? value : 0xDEADBEEF;
}

TEST_F(MutexTest, FirstHolderOwnsTheNewMutexAndSeesAZeroSection) {
  // Plants an old error, so the check below shows that a first creation sets ERROR_SUCCESS and
  // doesn't just leave the code alone.
  SetLastError(ERROR_FILE_NOT_FOUND);
  HANDLE mutex = CreateMutexA(nullptr, TRUE, kName);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(SectionOf(mutex), 0u);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_TRUE(CloseHandle(mutex));
  EXPECT_FALSE(ReadSharedSection(mutex, nullptr));
}

TEST_F(MutexTest, SecondProcessSeesAlreadyExistsAndTheSameSection) {
  HANDLE mine = CreateMutexA(nullptr, TRUE, kName);
  ASSERT_NE(mine, nullptr);
  // Gives up ownership but not the handle, and the open handle is what keeps the name taken for
  // the child.
  ReleaseMutex(mine);
  ASSERT_TRUE(WriteSharedSection(mine, 0x08012345));

  // Each failed check has its own exit code, so the number that Wait returns tells which one it
  // was.
  ChildProcess second{[](int, int) {
    HANDLE theirs = CreateMutexA(nullptr, TRUE, kName);
    if (!theirs || GetLastError() != ERROR_ALREADY_EXISTS) return 1;
    // The parent has let go of the mutex, yet asking for initial ownership gives none when the
    // mutex already exists.
    if (ReleaseMutex(theirs) || GetLastError() != ERROR_NOT_OWNER) return 2;  // never owned
    if (SectionOf(theirs) != 0x08012345) return 3;
    WriteSharedSection(theirs, 77);
    return 0;
  }};
  EXPECT_EQ(second.Wait(), 0);
  // The child has exited, but the handle held here keeps the section and the child's 77 alive.
  EXPECT_EQ(SectionOf(mine), 77u);
  CloseHandle(mine);
}

TEST_F(MutexTest, NameStaysTakenWhileAnyLaterHolderRuns) {
  HANDLE first = CreateMutexA(nullptr, FALSE, kName);
  ASSERT_NE(first, nullptr);
  ChildProcess later{[](int ready, int go) {
    HANDLE held = CreateMutexA(nullptr, FALSE, kName);
    int result = held && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1;
    Signal(ready);
    Await(go);
    return result;
  }};
  ASSERT_TRUE(later.WaitReady());
  // The creator leaves while the child holds on, which is why the child had to report ready first.
  ASSERT_TRUE(CloseHandle(first));

  HANDLE again = CreateMutexA(nullptr, FALSE, kName);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "the child still holds it";
  // Has to be closed before the check on the fresh mutex, or this handle would itself keep the
  // name taken.
  CloseHandle(again);
  later.Go();
  EXPECT_EQ(later.Wait(), 0);

  HANDLE fresh = CreateMutexA(nullptr, FALSE, kName);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the last holder has gone";
  CloseHandle(fresh);
}

TEST_F(MutexTest, KilledHolderLeavesTheNameFreeAndTheSectionZeroed) {
  ChildProcess crashed{[](int ready, int go) {
    HANDLE held = CreateMutexA(nullptr, TRUE, kName);
    if (!held || GetLastError() != ERROR_SUCCESS) return 1;
    WriteSharedSection(held, 0x08000042);
    Signal(ready);
    Await(go);  // killed while waiting
    return 0;
  }};
  ASSERT_TRUE(crashed.WaitReady());
  crashed.Kill();
  // Death by a signal gives -1. Waiting also makes sure that the process is gone before its name
  // is tried again.
  EXPECT_EQ(crashed.Wait(), -1);

  HANDLE next = CreateMutexA(nullptr, TRUE, kName);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(SectionOf(next), 0u) << "a stale handle of the crashed run must not be read";
  CloseHandle(next);
}

TEST_F(MutexTest, OfManyStartingTogetherExactlyOneIsFirst) {
  constexpr int kStarters = 8;
  std::vector<std::unique_ptr<ChildProcess>> starters;
  for (int i = 0; i < kStarters; ++i)
    starters.push_back(std::make_unique<ChildProcess>([](int ready, int go) {
      // The starting gate: every child has been forked before the first one is let through.
      Await(go);
      HANDLE mutex = CreateMutexA(nullptr, TRUE, kName);
      // 0 is the first instance, 1 found the name taken, 2 got no handle and 3 saw some other
      // error.
      int result = !mutex ? 2 : GetLastError() == ERROR_SUCCESS ? 0 : GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 3;
      Signal(ready);
      Await(go);  // hold it until every one has tried
      return result;
    }));
  for (auto& starter : starters) starter->Go();
  // Every attempt must be over before the second round of Go. If a first holder ended sooner, a
  // late starter could find the name free and count as first too.
  for (auto& starter : starters) ASSERT_TRUE(starter->WaitReady());
  for (auto& starter : starters) starter->Go();
  std::vector<int> results;
  for (auto& starter : starters) results.push_back(starter->Wait());
  EXPECT_EQ(std::count(results.begin(), results.end(), 0), 1);
  EXPECT_EQ(std::count(results.begin(), results.end(), 1), kStarters - 1);
}

TEST_F(MutexTest, SharedSectionReadsLikeAVariable) {
  SharedSection<HWND> sharedWindow;
  EXPECT_EQ(static_cast<HWND>(sharedWindow), nullptr);
  sharedWindow = reinterpret_cast<HWND>(0x0800AB01);  // unbound: this process only
  EXPECT_EQ(static_cast<HWND>(sharedWindow), reinterpret_cast<HWND>(0x0800AB01));

  HANDLE mutex = CreateMutexA(nullptr, TRUE, kName);
  ASSERT_NE(mutex, nullptr);
  // From here reads and writes go to the mutex's section, so the 0x0800AB01 kept locally no longer
  // shows.
  sharedWindow.Bind(mutex);
  EXPECT_EQ(static_cast<HWND>(sharedWindow), nullptr) << "bound: the first instance's zero";
  sharedWindow = reinterpret_cast<HWND>(0x0800CD02);
  EXPECT_EQ(SectionOf(mutex), 0x0800CD02u);
  // The child binds a wrapper of its own, so the value it sees must have come through the section.
  ChildProcess reader{[](int, int) {
    SharedSection<HWND> seen;
    HANDLE theirs = CreateMutexA(nullptr, TRUE, kName);
    seen.Bind(theirs);
    return static_cast<HWND>(seen) == reinterpret_cast<HWND>(0x0800CD02) ? 0 : 1;
  }};
  EXPECT_EQ(reader.Wait(), 0);
  CloseHandle(mutex);
}

TEST_F(MutexTest, PrefixedNamesMeetAndPathLikeNamesAreRefused) {
  HANDLE plain = CreateMutexA(nullptr, FALSE, "Instance");
  ASSERT_NE(plain, nullptr);
  // The prefix doesn't count as part of the name, so this opens the mutex made just above.
  HANDLE local = CreateMutexA(nullptr, FALSE, "Local\\Instance");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(local);
  CloseHandle(plain);

  // The name becomes part of a file name in the runtime folder, so separators and dot names are
  // refused. Prefixes are no way round that: "Local\\a\\b" still has a backslash after its prefix,
  // and "Global\\" has nothing left.
  for (const char* name : {"", "..", "a/b", "../escape", "Local\\a\\b", "Global\\"}) {
    SetLastError(0);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, name), nullptr) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME)) << name;
  }
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, nullptr), nullptr);
}

TEST_F(MutexTest, PrivateDirectoryIsTheUsersOwnOrRefused) {
  fs::path expected = m_runtime / "gumleaf";
  // This call also creates the folder, which the stat below relies on.
  EXPECT_EQ(platform::kernel::PrivateRuntimeDirectory(), expected.string());
  struct stat status {};
  ASSERT_EQ(stat(expected.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  chmod(expected.c_str(), 0755);
  EXPECT_EQ(platform::kernel::PrivateRuntimeDirectory(), "") << "readable by others";
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, kName), nullptr);
  // Removing a folder that isn't empty throws, so this step also needs the refused calls to have
  // left no file in it.
  fs::remove(expected);

  fs::create_directory(m_runtime / "elsewhere");
  // With a mode that would be accepted, the link is the only ground left for refusal.
  chmod((m_runtime / "elsewhere").c_str(), 0700);
  fs::create_directory_symlink(m_runtime / "elsewhere", expected);
  EXPECT_EQ(platform::kernel::PrivateRuntimeDirectory(), "") << "a symlink in its place";
}

// A runtime folder on a file system that is full, or has no inode left: the
// guard is off with its one line, and the process lives on (a store into a
// mapped hole the disk can't fill would have killed it). Each case mounts a
// small tmpfs in a mount namespace of a child's own, so nothing stays mounted;
// skipped where that is not allowed.
TEST_F(MutexTest, AFullRuntimeFolderTurnsTheGuardOffWithItsLine) {
  struct Case {
    const char* what;
    const char* options;
    const char* told;
  };
  // With 64k the filler uses up the room while inodes remain, so the mutex file opens but can't be
  // given its space. With three inodes the root, the gumleaf folder and the filler take them all,
  // so the file can't even be opened.
  const Case cases[] = {
      {"no room left", "size=64k", "can't be given room: No space left on device"},
      {"no inode left", "size=1m,nr_inodes=3", "can't be opened: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = m_runtime / c.options;
    fs::create_directory(folder);
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(told[0]);
      // A new namespace may still share mount events with the old one; making every mount private
      // first keeps the tmpfs from showing up outside the child.
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", folder.c_str(), "tmpfs", 0, c.options) != 0)
        _exit(77);
      dup2(told[1], STDERR_FILENO);
      setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
      // Made before the file system is filled, so that the failure falls on the mutex file and not
      // on its folder.
      if (mkdir((folder / "gumleaf").c_str(), 0700) != 0) _exit(2);
      // Fills the file system: a file as large as it can be, then empty files while inodes last.
      FILE* filler = fopen((folder / "filler").c_str(), "w");
      static char block[4096];
      while (filler && fwrite(block, 1, sizeof block, filler) == sizeof block && fflush(filler) == 0) {
      }
      for (int i = 0; i < 100; ++i)
        if (FILE* empty = fopen((folder / std::to_string(i)).c_str(), "w")) fclose(empty);
      HANDLE mutex = CreateMutexA(nullptr, TRUE, kName);
      if (mutex) WriteSharedSection(mutex, 0x08000001);
      _exit(mutex ? 3 : 0);
    }
    // The read loop below ends only at end of file, which can't come while the parent holds a
    // write end too.
    close(told[1]);
    std::string line;
    char buffer[256];
    // Drained before waitpid, because a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = read(told[0], buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<size_t>(got));
    close(told[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(line, "gumleaf: the single-instance guard is off: " + (folder / "gumleaf" / kName).string() + ".mutex " +
                        c.told + "\n");
  }
}

// Something planted where the runtime folder goes, and what the guard says of it.
struct Plant {
  const char* name;
  // The first path is where the guard's folder would go, the second a spot beside it for a link to
  // point at.
  std::function<void(const fs::path& at, const fs::path& elsewhere)> make;
  const char* reason;
};

// Without $XDG_RUNTIME_DIR the folder goes under a shared root (/tmp), where
// anyone may have planted something at its name first. The root is a private
// one here, so the test leaves /tmp alone.
class FallbackRuntimeTest : public MutexTest {
 protected:
  void SetUp() override {
    MutexTest::SetUp();
    // Follows the base SetUp, which has by then saved the caller's value for TearDown to restore.
    unsetenv("XDG_RUNTIME_DIR");
    platform::kernel::testing::SetRuntimeFallbackRoot(m_runtime.string());
  }
  void TearDown() override {
    platform::kernel::testing::SetRuntimeFallbackRoot("");
    MutexTest::TearDown();
  }
  // User 1000, for example, gets gumleaf-1000, so users who share a root don't collide.
  fs::path FolderUnder(const fs::path& root) const { return root / ("gumleaf-" + std::to_string(geteuid())); }

  // Whatever was planted is neither followed nor written nor changed; the
  // guard is off (no mutex, so the program starts as the only instance) and
  // the reason is told once.
  void ExpectLeftAlone(const Plant& plant) {
    SCOPED_TRACE(plant.name);
    // A root of its own per case: the same reason at another path is told again.
    fs::path root = m_runtime / std::to_string(++m_cases);
    fs::create_directory(root);
    platform::kernel::testing::SetRuntimeFallbackRoot(root.string());
    fs::path at = FolderUnder(root), elsewhere = root / "elsewhere";
    plant.make(at, elsewhere);
    auto snapshot = [&] {
      std::vector<std::string> seen;
      for (const fs::path& p : {at, elsewhere}) {
        struct stat status {};
        // lstat describes a link itself and not its target. A missing path is recorded as well, so
        // creating the target of a dangling link would show up as a change.
        if (lstat(p.c_str(), &status) != 0) {
          seen.push_back("absent");
          continue;
        }
        seen.push_back(std::to_string(status.st_mode) + " " + std::to_string(status.st_uid) + " " +
                       std::to_string(status.st_size));
        if (S_ISDIR(status.st_mode))
          for (const auto& entry : fs::directory_iterator(p)) seen.push_back(entry.path().string());
      }
      return seen;
    };
    const std::vector<std::string> before = snapshot();

    ::testing::internal::CaptureStderr();
    SetLastError(0);
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, kName), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Asked again while stderr is still captured: the exact comparison below would fail if the
    // reason were told twice.
    EXPECT_EQ(platform::kernel::PrivateRuntimeDirectory(), "");
    std::string told = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(told, "gumleaf: the single-instance guard is off: " + at.string() + " " + plant.reason + "\n");
    EXPECT_EQ(snapshot(), before);
  }

 private:
  int m_cases{0};
};

TEST_F(FallbackRuntimeTest, TheFolderIsMadeThereClosedToOthers) {
  fs::path expected = FolderUnder(m_runtime);
  EXPECT_EQ(platform::kernel::PrivateRuntimeDirectory(), expected.string());
  struct stat status {};
  // lstat again, so that a link to a folder would not pass for the folder.
  ASSERT_EQ(lstat(expected.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  HANDLE mutex = CreateMutexA(nullptr, TRUE, kName);
  EXPECT_NE(mutex, nullptr);
  CloseHandle(mutex);
}


TEST_F(FallbackRuntimeTest, APlantedFolderIsLeftAloneAndTheReasonTold) {
  const Plant plants[] = {
      {"link to a folder of ours",
       [](const fs::path& at, const fs::path& elsewhere) {
         fs::create_directory(elsewhere);
         chmod(elsewhere.c_str(), 0700);
         fs::create_directory_symlink(elsewhere, at);
       },
       "is a symbolic link"},
      {"link to nowhere",
       [](const fs::path& at, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, at); },
       "is a symbolic link"},
      {"folder open to all",
       [](const fs::path& at, const fs::path&) {
         fs::create_directory(at);
         // Set separately because the umask may clear bits from the mode that create_directory
         // asks for.
         chmod(at.c_str(), 0777);
       },
       "is open to other users (mode 0777)"},
      {"plain file",
       [](const fs::path& at, const fs::path&) {
         FILE* file = fopen(at.c_str(), "w");
         ASSERT_NE(file, nullptr);
         fputs("planted", file);
         fclose(file);
       },
       "is not a folder"},
  };
  for (const Plant& plant : plants) ExpectLeftAlone(plant);
}

TEST_F(FallbackRuntimeTest, AnotherUsersFolderIsLeftAloneAndTheReasonTold) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  ExpectLeftAlone({"another user's folder",
                   [](const fs::path& at, const fs::path&) {
                     fs::create_directory(at);
                     // A closed mode leaves the owner as the only thing wrong with the folder.
                     chmod(at.c_str(), 0700);
                     ASSERT_EQ(chown(at.c_str(), 4242, 4242), 0);
                   },
                   "belongs to user 4242"});
}

}  // namespace
