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

class AlbumFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_installed = m_root / "usr/share/gumleaf5";
    fs::create_directories(m_installed / "data5");
    std::ofstream(m_installed / "Gumleaf5.mid") << "MThd";
    m_home = m_root / "home/.local/share";
  }
  // A test may have closed the root to its owner.
  void TearDown() override { fs::permissions(m_root, fs::perms::owner_all); }

  // The folder's path when it was prepared, else the error.
  std::string Prepare() {
    std::string error;
    const int folder = launcher::PrepareAlbumFolder(m_home.string(), m_installed.string(), error);
    if (folder < 0) return "error: " + error;
    close(folder);
    return "ok";
  }
  fs::path Folder() const { return m_home / "gumleaf5"; }
  static mode_t Mode(const fs::path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
  }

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
  EXPECT_EQ(Prepare(), "ok") << "a later start";
}

TEST_F(AlbumFolderTest, StaleLinksAreRenewedAndTheUsersOwnFilesStay) {
  fs::create_directories(Folder() / "data5");
  std::ofstream(Folder() / "data5/own.dat") << "mine";
  fs::create_symlink(m_root / "old/Gumleaf5.mid", Folder() / "Gumleaf5.mid");
  ASSERT_EQ(Prepare(), "ok");
  EXPECT_TRUE(fs::exists(Folder() / "data5/own.dat"));
  EXPECT_FALSE(fs::is_symlink(Folder() / "data5"));
  EXPECT_EQ(fs::read_symlink(Folder() / "Gumleaf5.mid"), m_installed / "Gumleaf5.mid");
}

TEST_F(AlbumFolderTest, LinksPlantedByOthersAndOpenFoldersAreRefused) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& home, const fs::path& root);
  };
  const Case cases[] = {
      {"the album folder is a link",
       [](const fs::path& home, const fs::path& root) {
         fs::create_directories(home);
         fs::create_directory(root / "elsewhere");
         fs::create_directory_symlink(root / "elsewhere", home / "gumleaf5");
       }},
      {"the album folder is writable by others",
       [](const fs::path& home, const fs::path&) {
         fs::create_directories(home / "gumleaf5");
         chmod((home / "gumleaf5").c_str(), 0777);
       }},
      {"the data home is writable by others",
       [](const fs::path& home, const fs::path&) {
         fs::create_directories(home);
         chmod(home.c_str(), 0777);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(m_root / "home");
    fs::remove_all(m_root / "elsewhere");
    c.plant(m_home, m_root);
    EXPECT_EQ(Prepare().rfind("error: ", 0), 0u);
    std::error_code ignored;
    EXPECT_FALSE(fs::exists(m_home / "gumleaf5/data5", ignored)) << "something was written there";
  }
}

TEST_F(AlbumFolderTest, AStickyDataHomeSuchAsTmpIsAccepted) {
  fs::create_directories(m_home);
  chmod(m_home.c_str(), 01777);
  EXPECT_EQ(Prepare(), "ok");
}

TEST(DataHomeTest, FollowsTheXdgBaseDirectories) {
  setenv("HOME", "/home/ann", 1);
  setenv("XDG_DATA_HOME", "/data/ann", 1);
  EXPECT_EQ(launcher::DataHome(), "/data/ann");
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(launcher::DataHome(), "/home/ann/.local/share");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(launcher::DataHome(), "/home/ann/.local/share");
}

}  // namespace
