// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program with files it can't read or write: special files where
// its files go, a read-only program directory and a page file the user may
// not read. Each run in a fresh program directory under Xvfb.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/program/app/album_fixture.h"
#include "tests/support/program_session.h"

namespace {

namespace fs = std::filesystem;
using e2e::DataImage;
using e2e::Pause;
using e2e::ProgramDirectory;
using e2e::ProgramRun;
using e2e::Screen;

constexpr int PageX = 90;
constexpr int PageY = 90;
constexpr uint32_t Magenta = 0xFF00FF;
// The caption band of the layer's message boxes.
constexpr uint32_t MessageCaption = 0x2C5CA0;
// The user file modes hold when the tests run as root.
constexpr uid_t Nobody = 65534;

// Share of the picture's top-left w x h pixels (all of it by default) that the screen shows at (atX, atY).
double Shows(const Screen& screen, int atX, int atY, const DataImage& picture, uint32_t ignore = 0xFFFFFFFF,
             int w = 0, int h = 0, int fromY = 0) {
  int counted = 0;
  int matching = e2e::MatchingPixels(screen, atX, atY, picture, 0, fromY, w ? w : picture.width,
                                     h ? h : picture.height, ignore, &counted);
  return counted ? static_cast<double>(matching) / counted : 0.0;
}

bool ShowsPageLabel(const Screen& s, int page) {
  static const DataImage labels("b0017");
  return Shows(s, 414, 705, labels, 0xFFFFFFFF, 196, 40, 40 * page) > 0.99;
}

bool ShowsMessageBox(const Screen& s) {
  if (s.Empty()) return false;
  int caption = 0;
  for (uint32_t pixel : s.pixels) caption += pixel == MessageCaption;
  return caption > 250 * 20;
}

// A page file with one sticker, number `sticker`, at (x, y).
std::vector<uint8_t> PageWithSticker(int32_t sticker, int32_t x, int32_t y) {
  std::vector<uint8_t> bytes{8, 0, 0, 0, 'G', 'U', 'M', 'L', 'E', 'A', 'F', '5', 0, 5, 0, 0};
  for (int32_t value : {sticker, x, y, 11, 0})
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  return bytes;
}

void SetMode(const std::string& path, mode_t mode) { ASSERT_EQ(chmod(path.c_str(), mode), 0) << path; }

bool ReadableBy(uid_t user, const std::string& path) {
  pid_t child = fork();
  if (child == 0) _exit(setgid(user) == 0 && setuid(user) == 0 && access(path.c_str(), R_OK) == 0 ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class AlbumFiles : public album_e2e::Album {
 protected:
  // Root reads and writes whatever the modes say: it starts the program as an
  // ordinary user instead, who owns the program directory unless `owned` is off.
  static std::optional<uid_t> OrdinaryUser(const ProgramDirectory& directory, bool owned) {
    if (geteuid() != 0) return std::nullopt;
    SetMode(directory.Path(), 0755);
    // A build under a private folder (root's home, say) is out of the user's
    // reach: the program directory then gets copies of its own.
    if (!ReadableBy(Nobody, directory.File("data5/b0013.dat")))
      for (const char* shared : {"data5", "Gumleaf5.mid"}) {
        const fs::path link = directory.File(shared);
        const fs::path target = fs::read_symlink(link);
        fs::remove(link);
        fs::copy(target, link, fs::copy_options::recursive);
      }
    if (owned)
      for (const auto& entry : fs::recursive_directory_iterator(directory.Path()))
        lchown(entry.path().c_str(), Nobody, Nobody);
    if (owned) lchown(directory.Path().c_str(), Nobody, Nobody);
    return Nobody;
  }

  std::unique_ptr<ProgramRun> StartStickers(const ProgramDirectory& directory, std::optional<uid_t> user = {}) {
    auto run = std::make_unique<ProgramRun>(*display, directory, std::vector<std::string>{}, std::string{},
                                            std::vector<std::string>{}, user);
    static const DataImage startButton("b0013");
    auto title = [](const Screen& s) { return Shows(s, 450, 538, startButton, 0xFFFFFFFF, 124, 50) > 0.99; };
    EXPECT_TRUE(title(person->WaitFor(title))) << "no title screen";
    person->MoveTo(512, 3);  // keys go to the window under the pointer
    person->Key("Return");
    EXPECT_TRUE(ShowsPageLabel(person->WaitFor([](const Screen& s) { return ShowsPageLabel(s, 1); }), 1));
    return run;
  }

  Screen TurnTo(const char* key, int page) {
    person->Key(key);
    return person->WaitFor([page](const Screen& s) { return ShowsPageLabel(s, page); });
  }

  // The close asks while a page is unsaved: Retry tries again (and asks again,
  // as nothing changed), Cancel ends the program.
  void QuitThroughRetryAndCancel(ProgramRun& run) {
    person->Key("q");
    ASSERT_TRUE(ShowsMessageBox(person->WaitFor(ShowsMessageBox))) << "no question at close";
    person->Key("Return");
    Pause(700);
    EXPECT_TRUE(run.Running()) << "Retry must not end the program";
    EXPECT_TRUE(ShowsMessageBox(person->WaitFor(ShowsMessageBox)));
    person->Key("Escape");
    EXPECT_EQ(run.WaitForExit(5000), 0);
  }
};

// Opened the usual way, each of these FIFOs would hold the album for ever.
TEST_F(AlbumFiles, FifosForPageOptionsAndSongAreTakenForUnreadableFiles) {
  ProgramDirectory directory;
  fs::remove(directory.File("Gumleaf5.mid"));
  fs::create_directory(directory.File("save5"));
  for (const char* name : {"save5/page01.sav", "options5.dta", "Gumleaf5.mid"})
    ASSERT_EQ(mkfifo(directory.File(name).c_str(), 0600), 0) << name;

  auto run = StartStickers(directory);
  const DataImage background("p0001");
  EXPECT_GT(Shows(person->Look(), PageX, PageY, background), 0.95) << "the page shows empty";
  QuitThroughRetryAndCancel(*run);
  EXPECT_TRUE(fs::is_fifo(directory.File("save5/page01.sav"))) << "the page's FIFO is left for a parent";
  EXPECT_EQ(fs::file_size(directory.File("options5.dta")), 32u) << "the options are written afresh";
}

TEST_F(AlbumFiles, AReadOnlyProgramDirectoryLetsTheChildTurnPagesAndTellsOnce) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  const std::vector<uint8_t> page1 = PageWithSticker(0, 300, 200);
  directory.Write("save5/page01.sav", page1);
  std::optional<uid_t> user = OrdinaryUser(directory, false);
  SetMode(directory.File("save5"), 0555);
  SetMode(directory.Path(), 0555);
  // Writable again however the test ends, so that the directory can go.
  struct Writable {
    const ProgramDirectory& directory;
    ~Writable() {
      chmod(directory.Path().c_str(), 0755);
      chmod(directory.File("save5").c_str(), 0755);
    }
  } writableAtTheEnd{directory};

  auto run = StartStickers(directory, user);
  const DataImage dog("s0101");
  auto showsDog = [&](const Screen& s) { return Shows(s, PageX + 300, PageY + 200, dog, Magenta) > 0.98; };
  EXPECT_TRUE(showsDog(person->WaitFor(showsDog)));
  EXPECT_FALSE(ShowsMessageBox(person->Look()));

  Screen turned = TurnTo("Next", 2);
  EXPECT_TRUE(ShowsPageLabel(turned, 2)) << "the page turns although it can't be saved";
  EXPECT_TRUE(ShowsMessageBox(person->WaitFor(ShowsMessageBox))) << "the first failure is told";
  person->Key("Return");
  EXPECT_FALSE(ShowsMessageBox(person->WaitFor([](const Screen& s) { return !ShowsMessageBox(s); })));

  EXPECT_TRUE(ShowsPageLabel(TurnTo("Next", 3), 3));
  Pause(500);
  EXPECT_FALSE(ShowsMessageBox(person->Look())) << "later failures only go to the log";
  TurnTo("Prior", 2);
  EXPECT_TRUE(ShowsPageLabel(TurnTo("Prior", 1), 1));
  EXPECT_TRUE(showsDog(person->WaitFor(showsDog)));

  QuitThroughRetryAndCancel(*run);
  EXPECT_EQ(directory.Read("save5/page01.sav"), page1);
  EXPECT_EQ(std::distance(fs::directory_iterator(directory.File("save5")), fs::directory_iterator()), 1);
}

TEST_F(AlbumFiles, APageFileTheUserMayNotReadIsKept) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  std::vector<uint8_t> page1 = PageWithSticker(0, 300, 200);
  for (int more = 1; more < 5; ++more) {
    std::vector<uint8_t> record = PageWithSticker(more, 100 * more, 100);
    page1.insert(page1.end(), record.begin() + 16, record.end());
  }
  directory.Write("save5/page01.sav", page1);
  std::optional<uid_t> user = OrdinaryUser(directory, true);
  SetMode(directory.File("save5/page01.sav"), 0);

  auto run = StartStickers(directory, user);
  const DataImage background("p0001");
  EXPECT_GT(Shows(person->Look(), PageX, PageY, background), 0.95) << "the page shows empty";
  EXPECT_TRUE(ShowsPageLabel(TurnTo("Next", 2), 2));
  EXPECT_TRUE(ShowsMessageBox(person->WaitFor(ShowsMessageBox)));
  person->Key("Return");
  person->WaitFor([](const Screen& s) { return !ShowsMessageBox(s); });
  QuitThroughRetryAndCancel(*run);

  SetMode(directory.File("save5/page01.sav"), 0644);
  EXPECT_EQ(directory.Read("save5/page01.sav"), page1) << "its five stickers are still there";
}

}  // namespace
