// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/album_folder.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Checks how the launcher prepares the folder that holds the user's album, and how it finds the
// data home above it. The fixture builds an installed data folder and a home path inside a scratch
// directory, and Prepare runs the launcher's function on them and turns the outcome into a string.
// The tests then look at the modes, links and files on disk, both after a success and after a
// refusal, which must leave the tree as it was. The environment rules of DataHome are tested
// separately, without the fixture.
class AlbumFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_installed = m_root / "usr/share/gumleaf5";
    fs::create_directories(m_installed / "data5");
    std::ofstream(m_installed / "Gumleaf5.mid") << "MThd";
    // Named but not created, so a first Prepare has to make the missing parents too.
    m_home = m_root / "home/.local/share";
  }
  // A test may have closed the root to its owner.
  void TearDown() override { fs::permissions(m_root, fs::perms::owner_all); }

  // The folder's path when it was prepared, else the error.
  std::string Prepare() {
    std::string error;
    const int folder = launcher::PrepareAlbumFolder(m_home.string(), m_installed.string(), error);
    if (folder < 0) return "error: " + error;
    // Success yields an open descriptor that the caller owns. It is closed here because the tests
    // need just the outcome.
    close(folder);
    return "ok";
  }
  fs::path Folder() const { return m_home / "gumleaf5"; }
  static mode_t Mode(const fs::path& path) {
    struct stat status {};
    // lstat looks at a link itself rather than its target. The mask drops the file type and keeps
    // the permission bits along with setuid, setgid and sticky.
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
  }

  // Must be declared before m_root, whose initialiser calls Path(): members are initialised in the
  // order of declaration.
  test_support::ScratchDirectory m_scratch{"folder"};
  const fs::path m_root{m_scratch.Path()};
  fs::path m_installed, m_home;
};

TEST_F(AlbumFolderTest, TheFirstStartMakesAPrivateFolderWithLinksToTheInstalledData) {
  ASSERT_EQ(Prepare(), "ok");
  EXPECT_EQ(Mode(Folder()), 0700u);
  EXPECT_EQ(Mode(m_root / "home/.local"), 0700u) << "missing parents are private too";
  EXPECT_EQ(fs::read_symlink(Folder() / "data5"), m_installed / "data5");
  EXPECT_EQ(fs::read_symlink(Folder() / "Gumleaf5.mid"), m_installed / "Gumleaf5.mid");
  // Now the folder and its links exist already, and finding them must not count as an error.
  EXPECT_EQ(Prepare(), "ok") << "a later start";
}

TEST_F(AlbumFolderTest, StaleLinksAreRenewedAndTheUsersOwnFilesStay) {
  fs::create_directories(Folder() / "data5");
  std::ofstream(Folder() / "data5/own.dat") << "mine";
  // A link may point to a file that does not exist, as a link to a former install place would.
  // Prepare has to replace it, whereas the real data5 directory, with the user's file in it, must
  // stay a directory.
  fs::create_symlink(m_root / "old/Gumleaf5.mid", Folder() / "Gumleaf5.mid");
  ASSERT_EQ(Prepare(), "ok");
  EXPECT_TRUE(fs::exists(Folder() / "data5/own.dat"));
  EXPECT_FALSE(fs::is_symlink(Folder() / "data5"));
  EXPECT_EQ(fs::read_symlink(Folder() / "Gumleaf5.mid"), m_installed / "Gumleaf5.mid");
}

// The album folder and every folder above it, as they may be found: "ok", or
// the start of the error, which says the true reason.
TEST_F(AlbumFolderTest, EveryFolderUpToTheRootMustBeOnlyTheUsersOrRoots) {
  constexpr uid_t stranger = 12345;  // another user; tests run as root to make their folders
  struct Case {
    const char* what;
    bool needsRoot;
    void (*plant)(const fs::path& root);
    const char* expected;
  };
  // chmod comes after the creation because the umask would otherwise take bits away from a mode
  // such as 0777. The mode applies to the last folder of the path, not to parents made on the way.
  // Owner 0 means no chown, so the folder belongs to whoever runs the test.
  const auto folder = [](const fs::path& path, mode_t mode, uid_t owner = 0) {
    fs::create_directories(path);
    chmod(path.c_str(), mode);
    if (owner != 0 && chown(path.c_str(), owner, owner) != 0) ADD_FAILURE() << "chown " << path;
  };
  // The cases hold plain function pointers, and a lambda converts to one only if it captures
  // nothing. A static variable can be used without capturing it.
  static decltype(folder) make = folder;
  const Case cases[] = {
      {"the album folder is a link", false,
       [](const fs::path& root) {
         make(root / "home/.local/share", 0700);
         make(root / "elsewhere", 0700);
         fs::create_directory_symlink(root / "elsewhere", root / "home/.local/share/gumleaf5");
       },
       "/home/.local/share/gumleaf5 is a symbolic link"},
      {"the album folder is writable by others", false, [](const fs::path& root) { make(root / "home/.local/share/gumleaf5", 0777); },
       "/home/.local/share/gumleaf5 can be written by other users (mode 0777)"},
      {"the album folder is another user's", true,
       [](const fs::path& root) { make(root / "home/.local/share/gumleaf5", 0700, stranger); },
       "/home/.local/share/gumleaf5 belongs to user uid 12345, not to you"},
      {"the data home is writable by others", false, [](const fs::path& root) { make(root / "home/.local/share", 0777); },
       "/home/.local/share can be written by other users (mode 0777)"},
      {"the data home is writable by its group", false, [](const fs::path& root) { make(root / "home/.local/share", 0770); },
       "/home/.local/share can be written by other users (mode 0770)"},
      {"a folder far above is writable by others", false,
       [](const fs::path& root) {
         make(root / "home/.local/share", 0700);
         // Opened up after the folders below were made private, so that home alone can be the
         // cause of the refusal.
         chmod((root / "home").c_str(), 0777);
       },
       "/home can be written by other users (mode 0777)"},
      {"the home is another user's (root with their HOME)", true, [](const fs::path& root) { make(root / "home", 0755, stranger); },
       "/home belongs to user uid 12345, not to you"},
      {"a sticky folder of another user's", true,
       [](const fs::path& root) { make(root / "home", 01777, stranger); }, "/home belongs to user uid 12345"},
      // Only root can make a folder that is root's.
      {"a sticky folder of root's, as /tmp", true, [](const fs::path& root) { make(root / "home", 01777); }, "ok"},
      {"a link above to a folder of the user's", false,
       [](const fs::path& root) {
         make(root / "home", 0755);
         make(root / "elsewhere/local", 0700);
         // A relative link is resolved from the folder it lies in: home/.local leads to
         // home/../elsewhere/local.
         fs::create_directory_symlink("../elsewhere/local", root / "home/.local");
       },
       "ok"},
      {"a link above to a folder writable by others", false,
       [](const fs::path& root) {
         make(root / "home", 0755);
         make(root / "open", 0777);
         // The error has to name the folder the link leads to, not the link.
         fs::create_directory_symlink(root / "open", root / "home/.local");
       },
       "/open can be written by other users"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without root, chown to another user fails and no folder can be made root's, so these cases
    // are passed over.
    if (c.needsRoot && geteuid() != 0) continue;
    for (const char* top : {"home", "elsewhere", "open"}) {
      // Gives the owner full access back so that the previous case's tree can be removed. For a
      // folder that does not exist the chmod fails without effect.
      chmod((m_root / top).c_str(), 0700);
      fs::remove_all(m_root / top);
    }
    c.plant(m_root);
    std::error_code ignored;
    // Some cases plant .local and others stop at home, so its state is noted before Prepare and
    // must be the same after a refusal.
    const bool hadLocal = fs::exists(m_root / "home/.local", ignored);
    const std::string result = Prepare();
    if (std::string{c.expected} == "ok") {
      EXPECT_EQ(result, "ok");
      continue;
    }
    const std::string expected = "error: " + m_root.string() + c.expected;
    // Compares just the start, so a case may leave out the end of the message.
    EXPECT_EQ(result.substr(0, expected.size()), expected);
    // The path is followed through a planted link, so this also catches data put into the link's
    // target.
    EXPECT_FALSE(fs::exists(m_home / "gumleaf5/data5", ignored)) << "something was written there";
    EXPECT_EQ(fs::exists(m_root / "home/.local", ignored), hadLocal) << "a folder was made where it must not be";
  }
}

TEST(DataHomeTest, FollowsTheXdgBaseDirectories) {
  setenv("HOME", "/home/ann", 1);
  setenv("XDG_DATA_HOME", "/data/ann", 1);
  EXPECT_EQ(launcher::DataHome(), "/data/ann");
  // A relative XDG_DATA_HOME is ignored, as if it were unset, and the path under HOME is used.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(launcher::DataHome(), "/home/ann/.local/share");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(launcher::DataHome(), "/home/ann/.local/share");
}

}  // namespace
