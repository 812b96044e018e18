// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/rescue_place.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Checks where a page is rescued to when its save folder will not do, and when such a place is
// refused. Each test points XDG_STATE_HOME into a scratch folder, asks RescueFolder for a place,
// and looks at both the answer and what was made on the disk.
constexpr uid_t Nobody = 65534;

// XDG_STATE_HOME for the time of a test.
struct StateHome {
  // The old value is copied into a string before setenv, which may make the pointer from getenv
  // invalid.
  explicit StateHome(const fs::path& path) : m_previous{getenv("XDG_STATE_HOME")} {
    setenv("XDG_STATE_HOME", path.c_str(), 1);
  }
  ~StateHome() { setenv("XDG_STATE_HOME", m_previous.c_str(), 1); }
  std::string m_previous;
};

class RescuePlace : public test_support::ScratchDirTest {};

TEST_F(RescuePlace, EachSaveFolderHasAFolderOfItsOwnNamedByItsWholePath) {
  EXPECT_EQ(RescuedFileName("/a/save5/page01.sav"), "page01.rescued.sav");
  // Place 0 is the save folder itself; place 1 lies under the state home.
  EXPECT_EQ(RescueFolder("/a/save5", 0, true), "/a/save5") << "beside the page file";
  const StateHome state{m_dir / "state"};
  const std::string folder = RescueFolder("/a/100%/save5", 1, true);
  // The percent sign is encoded as well as the slash, so a folder whose name already contains
  // "%2F" cannot be taken for a path with a slash there.
  EXPECT_EQ(folder, (m_dir / "state/gumleaf5/%2Fa%2F100%25%2Fsave5").string());
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  std::string name;
  for (char c : (m_dir / "save5").string()) name += c == '/' ? std::string{"%2F"} : std::string(1, c);
  // "save5" is completed from the current folder, here m_dir, so the expected name is built from
  // m_dir's full path.
  EXPECT_EQ(RescueFolder("save5", 1, true), (m_dir / "state/gumleaf5" / name).string())
      << "a relative save folder is named by its full path";
}

// Root with another user's HOME, a folder others may write, a link planted
// where the album's own folder goes: the place is not used, nothing is made.
TEST_F(RescuePlace, AStateFolderThatIsNotTheUsersOwnIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give folders to another user";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;  // the state home's parent as given
    const char* stateHome;                          // below it
  } cases[] = {
      {"a missing state home in another user's folder",
       [](const fs::path& p) { fs::create_directory(p / "home"); lchown((p / "home").c_str(), Nobody, Nobody); },
       "home/.local/state"},
      {"a state home of another user's",
       [](const fs::path& p) { fs::create_directory(p / "state"); lchown((p / "state").c_str(), Nobody, Nobody); },
       "state"},
      {"the album's folder a link",
       [](const fs::path& p) {
         fs::create_directories(p / "state");
         // The second argument gives the new folder the permissions of p, so the link is what sets
         // this case apart.
         fs::create_directory(p / "elsewhere", p);
         fs::create_directory_symlink(p / "elsewhere", p / "state/gumleaf5");
       },
       "state"},
      {"the album's folder open to others",
       [](const fs::path& p) {
         fs::create_directories(p / "state/gumleaf5");
         // Set after the making, because the umask would take bits away from a new folder's mode
         // but leaves chmod alone.
         chmod((p / "state/gumleaf5").c_str(), 0777);
       },
       "state"},
  };
  for (const Case& c : cases) {
    const test_support::ScratchDirectory here{"rescue"};
    c.prepare(here.Path());
    // Declared after the scratch folder, so the variable is put back before that folder's object
    // is destroyed.
    const StateHome state{here / c.stateHome};
    EXPECT_EQ(RescueFolder("/a/save5", 1, true), "") << c.name;
    EXPECT_FALSE(fs::exists(here / c.stateHome / "gumleaf5" / "%2Fa%2Fsave5")) << c.name;
    // Looks at the link's target too, where a folder made through the link would turn up.
    EXPECT_FALSE(fs::exists(here / "elsewhere" / "%2Fa%2Fsave5")) << c.name;
  }
}

}  // namespace
