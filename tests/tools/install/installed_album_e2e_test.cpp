// SPDX-License-Identifier: GPL-3.0-or-later
// The installed album: `cmake --install` into a staging folder, the installed
// command started as ordinary users under Xvfb, the prefix read-only to them.
// With GUMLEAF_INSTALLED_PREFIX=/usr the same runs against the album the
// Debian packages installed there instead (by hand, after `apt install`).
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/program_session.h"
#include "tests/support/save_files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/shell_output.h"

namespace fs = std::filesystem;

namespace {

using test_support::ShellOutput;

using e2e::Pause;
using e2e::ProgramRun;

// Uses the album the way its users meet it after installation. The fixture prepares the prefix
// once for the suite, staging the build or taking a packaged album, and keeps a listing of its
// files in static state. Users get homes in the scratch folder, Run starts the installed command
// with such a user's identity and a cleared environment, and a simulated person works the window
// under Xvfb. Afterwards the listing is taken again and compared. Other tests look at the
// desktop's files and at the answers to --help and --version.
const size_t OneStickerPageBytes = test_support::PageFile({{0, 0, 0, 11, 0}}).size();

// Gives -1 when the shell did not exit normally, so a comparison with 0 fails then too.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every entry at and under the paths with what writing would change of it.
std::map<std::string, std::string> Listing(const std::vector<fs::path>& paths) {
  std::map<std::string, std::string> entries;
  auto note = [&](const fs::path& path) {
    // Zeroed first, so a path that does not exist is still listed, with zeros, and differs once
    // something creates it.
    struct stat status {};
    // lstat describes a symbolic link itself and not its target. The access time is left out of
    // the entry, so merely reading a file changes nothing here.
    lstat(path.c_str(), &status);
    entries[path.string()] = std::to_string(status.st_mode) + " " + std::to_string(status.st_size) + " " +
                             std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
  };
  for (const fs::path& path : paths) {
    note(path);
    if (fs::is_directory(fs::symlink_status(path)))
      for (const auto& entry : fs::recursive_directory_iterator(path)) note(entry.path());
  }
  return entries;
}

// A person with a home of their own; as root, a user id nobody has.
struct User {
  uid_t uid;
  gid_t gid;
  std::string home, runtime;
};

// The point lies in the middle column of the default 1024x768 display; a screen that is still 0
// there does not count as a window.
bool ShowsSomething(const e2e::Screen& s) { return !s.Empty() && s.At(512, 300) != 0; }

// The state is static because GoogleTest makes a new fixture object for each test, while the
// installation is done once for all of them.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = new test_support::ScratchDirectory("install");
    root = new std::string(scratch->Path().string());
    // The users a root run switches to must pass through this folder to reach their homes and the
    // staged command.
    chmod(root->c_str(), 0755);
    if (const char* packaged = getenv("GUMLEAF_INSTALLED_PREFIX")) {
      prefix = new fs::path(packaged);
      installed = fs::exists(Prefix() / "bin/gumleaf5");
    } else {
      prefix = new fs::path(*root + "/stage/usr");
      installed = Shell("DESTDIR='" + *root + "/stage' '" CMAKE_COMMAND "' --install '" BUILD_DIR
                        "' --prefix /usr >/dev/null") == 0;
      // Nobody writes there, not even the test's own user.
      Shell("chmod -R a-w '" + *root + "/stage'");
    }
    // Taken after the chmod above, since the listing holds the file modes and would otherwise
    // differ in the later comparison.
    before = new std::map<std::string, std::string>(Listing(AlbumFiles()));
  }
  static void TearDownTestSuite() {
    if (!root) return;
    // The staged folders were made read-only, and an ordinary user cannot empty such a folder, so
    // write permission comes back before the scratch folder is deleted.
    Shell("chmod -R u+w '" + *root + "'");
    delete scratch;
    delete root;
    delete before;
    delete prefix;
    root = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(root && installed) << "no album installed under " << Prefix();
  }

  static fs::path Prefix() { return *prefix; }
  // What the installation put there: the whole staging prefix, or the album's own part of /usr.
  static std::vector<fs::path> AlbumFiles() {
    if (!getenv("GUMLEAF_INSTALLED_PREFIX")) return {Prefix()};
    return {Prefix() / "bin/gumleaf5", Prefix() / "libexec/gumleaf5", Prefix() / "share/gumleaf5"};
  }
  // Only root can take on other user ids. Otherwise the users share the test's own id and differ
  // just in their home and runtime folders.
  static bool SwitchesUsers() { return geteuid() == 0; }

  static User MakeUser(int n) {
    User user{getuid(), getgid(), *root + "/home" + std::to_string(n), *root + "/run" + std::to_string(n)};
    if (SwitchesUsers()) {
      // MakeUser(1) begins at 61001 and moves up past numbers already taken. The number serves as
      // user and group id alike, so it must be free as both.
      uid_t uid = 61000 + static_cast<uid_t>(n);
      while (getpwuid(uid) || getgrgid(uid)) ++uid;
      user.uid = uid;
      user.gid = uid;
    }
    for (const std::string& folder : {user.home, user.runtime}) {
      mkdir(folder.c_str(), 0700);
      if (chown(folder.c_str(), user.uid, user.gid) != 0) ADD_FAILURE() << "cannot give " << folder;
    }
    return user;
  }

  // The installed command, as the user would start it from the menu.
  static std::unique_ptr<ProgramRun> Run(const test_support::XvfbDisplay& display, const User& user,
                                         std::vector<std::string> environment = {}) {
    const std::string command = (Prefix() / "bin/gumleaf5").string();
    const std::string noSystemSettings = *root + "/no-system.conf";
    return std::make_unique<ProgramRun>([&] {
      // The order matters: after setuid the process may no longer change its groups. Exit status
      // 125 means the switch failed, 126 that the home could not be entered.
      if (SwitchesUsers() && (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0))
        _exit(125);
      if (chdir(user.home.c_str()) != 0) _exit(126);
      // A sanitised build's settings pass through the clean environment.
      std::vector<std::string> kept;
      for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = getenv(name)) kept.push_back(std::string(name) + "=" + value);
      clearenv();
      // putenv keeps the pointer it is given and does not copy, so these strings must live until
      // execl; `kept` does, as it belongs to the same function.
      for (const std::string& variable : kept) putenv(const_cast<char*>(variable.c_str()));
      setenv("HOME", user.home.c_str(), 1);
      setenv("PATH", "/usr/bin:/bin", 1);
      setenv("DISPLAY", display.Name().c_str(), 1);
      setenv("XDG_RUNTIME_DIR", user.runtime.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("GUMLEAF5_SYSTEM_CONFIG", noSystemSettings.c_str(), 1);
      for (const std::string& variable : environment) {
        // Split at the first equals sign, so a value may contain more of them. These come last and
        // replace a variable of the same name set above.
        const size_t equals = variable.find('=');
        setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
      }
      execl(command.c_str(), "gumleaf5", static_cast<char*>(nullptr));
    });
  }

  static test_support::ScratchDirectory* scratch;
  static std::string* root;
  static fs::path* prefix;
  static bool installed;
  static std::map<std::string, std::string>* before;
};

test_support::ScratchDirectory* Installed::scratch = nullptr;
std::string* Installed::root = nullptr;
fs::path* Installed::prefix = nullptr;
bool Installed::installed = false;
std::map<std::string, std::string>* Installed::before = nullptr;

// A missing file counts as 0 bytes, so the comparison of sizes fails with a message instead of an
// exception.
size_t FileSize(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<size_t>(size);
}

TEST_F(Installed, EveryUserHasAnAlbumOfTheirOwnAndThePrefixIsNeverWritten) {
  auto display = test_support::XvfbDisplay::Start();
  if (!display || !test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("import"))
    GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
  e2e::Person person(*display);
  const User ann = MakeUser(1), bob = MakeUser(2);
  const fs::path annAlbum = fs::path(ann.home) / ".local/share/gumleaf5";
  const fs::path bobAlbum = fs::path(bob.home) / "data/gumleaf5";

  // Each step changes the screen: the next comes when it has settled.
  auto step = [&](const std::function<void()>& act) {
    // The screen is remembered before the action, so that even an immediate change is noticed.
    const e2e::Screen settled = person.Look();
    act();
    person.WaitForChange(settled);
  };
  {  // Ann's first start, with the first-use help of a new sticker and of moving it.
    auto run = Run(*display, ann);
    ASSERT_TRUE(ShowsSomething(person.WaitFor(ShowsSomething))) << "no window";
    person.MoveTo(512, 3);
    person.WaitForChange(e2e::Screen{});
    step([&] { person.Key("Return"); });
    step([&] { person.Click(45, 139); });
    step([&] { person.Key("Return"); });
    step([&] {
      person.MoveTo(400, 300);
      Pause(60);
      person.Click(400, 300);
    });
    step([&] { person.Key("Return"); });
    person.MoveTo(512, 3);
    // Not a step: the key ends the program, so its exit is awaited instead of a new picture.
    person.Key("q");
    EXPECT_EQ(run->WaitForExit(5000), 0);
  }
  // The size is that of a page holding exactly one sticker, so the click on the page was saved.
  EXPECT_EQ(FileSize(annAlbum / "save5/page01.sav"), OneStickerPageBytes);
  EXPECT_TRUE(fs::exists(annAlbum / "options5.dta"));
  EXPECT_EQ(fs::read_symlink(annAlbum / "data5"), Prefix() / "share/gumleaf5/data5");
  struct stat status {};
  ASSERT_EQ(stat(annAlbum.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(status.st_uid, ann.uid);

  {  // Bob starts while Ann plays again: his own album, his own single-instance guard.
    // Declared outside the condition so that Ann's album keeps running until Bob's has ended.
    // Without root both would run under one user id, so hers is not started and one window is
    // enough.
    std::unique_ptr<ProgramRun> annAgain;
    if (SwitchesUsers()) {
      annAgain = Run(*display, ann);
      ASSERT_TRUE(ShowsSomething(person.WaitFor(ShowsSomething)));
      Pause(300);
    }
    auto run = Run(*display, bob, {"XDG_DATA_HOME=" + bob.home + "/data"});
    // His title screen looks like hers: wait for a second window of the album.
    const std::string windows = "DISPLAY=" + display->Name() + " xdotool search --name '^Gumleaf 5$' | wc -l";
    // The leading "0" lets stoi accept empty output, and "2" becomes "02", still 2. The loop gives
    // up after 50 rounds of 100 ms.
    for (int waited = 0; waited < 5000 && std::stoi("0" + ShellOutput(windows)) < (annAgain ? 2 : 1); waited += 100)
      Pause(100);
    person.MoveTo(512, 3);
    person.WaitForChange(e2e::Screen{});
    step([&] { person.Key("Return"); });
    person.MoveTo(512, 3);
    person.Key("q");
    EXPECT_EQ(run->WaitForExit(5000), 0);
    EXPECT_TRUE(fs::exists(bobAlbum / "options5.dta")) << "Bob's album did not run";
    EXPECT_FALSE(fs::exists(bobAlbum / "save5/page01.sav")) << "his page was only looked at";
    if (annAgain) {
      EXPECT_TRUE(annAgain->Running()) << "Bob's start ended Ann's album";
    }
  }
  EXPECT_EQ(FileSize(annAlbum / "save5/page01.sav"), OneStickerPageBytes) << "Ann's page";
  // An entry added, removed or modified during any of the runs makes the two maps differ.
  EXPECT_TRUE(Listing(AlbumFiles()) == *before) << "something under the prefix changed";
}

TEST_F(Installed, TheDesktopFindsAValidEntryMetadataIconsAndAManualPage) {
  const fs::path share = Prefix() / "share";
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string side = std::to_string(size);
    std::ifstream png(share / "icons/hicolor" / (side + "x" + side) / "apps/gumleaf5.png", std::ios::binary);
    // A PNG starts with an 8-byte signature and the head of its IHDR chunk, then width at byte 16
    // and height at byte 20, highest byte first: 0 0 1 0 is 256. The zeros make a missing icon
    // fail as size 0.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ((header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]), size) << "icon width";
    EXPECT_EQ((header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23]), size) << "icon height";
  }
  EXPECT_TRUE(fs::exists(share / "man/man6/gumleaf5.6.gz"));
  const std::string desktop = (share / "applications/org.gumleaf.Gumleaf5.desktop").string();
  const std::string metainfo = (share / "metainfo/org.gumleaf.Gumleaf5.metainfo.xml").string();
  // The checks up to here need no extra tools and stand before the skip, so they count even where
  // the validators are not installed.
  ASSERT_TRUE(fs::exists(desktop));
  ASSERT_TRUE(fs::exists(metainfo));
  if (!test_support::ProgramInstalled("desktop-file-validate") || !test_support::ProgramInstalled("appstreamcli"))
    GTEST_SKIP() << "needs desktop-file-validate and appstreamcli";
  EXPECT_EQ(Shell("desktop-file-validate '" + desktop + "'"), 0);
  EXPECT_EQ(Shell("grep -qx 'GenericName\\[de\\]=Stickeralbum' '" + desktop + "'"), 0) << "the entry speaks German too";
  // The first run only gives the status; when it fails, the validator runs again so that its
  // complaints appear in the message.
  EXPECT_EQ(Shell("appstreamcli validate --no-net '" + metainfo + "' >/dev/null"), 0)
      << ShellOutput("appstreamcli validate --no-net '" + metainfo + "'");
  EXPECT_EQ(Shell("grep -q '<summary xml:lang=\"ja\">小さな子どものためのシールアルバム</summary>' '" + metainfo + "'"), 0)
      << "the metadata speaks Japanese too";
}

TEST_F(Installed, HelpAndVersionAnswerWithoutMakingAnAlbumFolder) {
  const std::string home = *root + "/home-answers";
  // The folder starts out empty, so anything the command makes in its home shows in the last
  // check.
  fs::create_directory(home);
  const std::string command = "HOME='" + home + "' '" + (Prefix() / "bin/gumleaf5").string() + "' ";
  EXPECT_EQ(ShellOutput(command + "--version"), "Gumleaf 5 " GUMLEAF_VERSION "\n");
  EXPECT_NE(ShellOutput(command + "--help").find("--noprint"), std::string::npos);
  // The three emptied variables take precedence over LANG, and the main of the tests sets LANGUAGE
  // to English. Searching backwards from position 0 matches only at the very start of the text.
  EXPECT_EQ(ShellOutput("LANGUAGE= LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 " + command + "--help").rfind("Aufruf: gumleaf5", 0), 0u)
      << "the installed album answers in the environment's language";
  EXPECT_TRUE(fs::is_empty(home));
}

}  // namespace
