// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program with files it can't read or write: special files where
// its files go, a read-only program directory and a page file the user may
// not read. Each run in a fresh program directory under Xvfb.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

  std::unique_ptr<ProgramRun> StartStickers(const ProgramDirectory& directory, std::optional<uid_t> user = {},
                                            std::vector<std::string> environment = {}) {
    auto run = std::make_unique<ProgramRun>(*display, directory, std::move(environment), std::string{},
                                            std::vector<std::string>{}, user);
    EXPECT_TRUE(album_e2e::ShowsTitle(person->WaitFor(album_e2e::ShowsTitle))) << "no title screen";
    person->MoveTo(512, 3);  // keys go to the window under the pointer
    Album::StartStickers();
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
  person->Key("q");
  EXPECT_EQ(run->WaitForExit(5000), 0) << "nothing changed on the page, so Q asks nothing";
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
  PlaceSticker(2, 700, 500);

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
  TurnTo("Prior", 1);
  Pause(300);
  EXPECT_FALSE(ShowsMessageBox(person->Look())) << "nothing changed, so nothing failed";
  person->Key("q");
  EXPECT_EQ(run->WaitForExit(5000), 0);

  SetMode(directory.File("save5/page01.sav"), 0644);
  EXPECT_EQ(directory.Read("save5/page01.sav"), page1) << "its five stickers are still there";
}

// Every way a save can fail, and what comes after it: once the album has
// ended and started again without the fault, each sticker the child placed is
// on its page.
class SaveFaults;

struct SaveFault {
  const char* name;
  bool ordinaryUser;  // file modes hold only for a user other than root
  std::function<void(const ProgramDirectory&)> before;
  // After the child placed a sticker on page 1; ends the run.
  std::function<void(SaveFaults&, ProgramRun&, const ProgramDirectory&)> during;
  std::function<void(const ProgramDirectory&)> mend;
  std::vector<test_support::SavedSticker> alsoOnPage1;  // what a parent's page file brought
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

// Each sticker's number and place, bottom-most first.
std::vector<std::vector<int32_t>> StickersOfPageFile(const std::vector<uint8_t>& bytes) {
  std::vector<std::vector<int32_t>> stickers;
  auto at = [&bytes](size_t i) {
    return static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t{bytes[i + 3]} << 24);
  };
  for (size_t record = 16; record + 20 <= bytes.size(); record += 20)
    stickers.push_back({at(record), at(record + 4), at(record + 8)});
  return stickers;
}

void LimitFileSize(pid_t pid, rlim_t bytes) {
  const rlimit limit{bytes, RLIM_INFINITY};
  ASSERT_EQ(prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
}

class SaveFaults : public AlbumFiles, public ::testing::WithParamInterface<SaveFault> {
 public:
  void TurnAndSeeTheFailureTold() {
    EXPECT_TRUE(ShowsPageLabel(TurnTo("Next", 2), 2)) << "the page turns although it can't be saved";
    EXPECT_TRUE(ShowsMessageBox(person->WaitFor(ShowsMessageBox))) << "the failure is told";
    person->Key("Return");
    person->WaitFor([](const Screen& s) { return !ShowsMessageBox(s); });
  }
  // Q saves what it can and asks nothing.
  void QuitAtOnce(ProgramRun& run) {
    person->Key("q");
    EXPECT_EQ(run.WaitForExit(5000), 0);
  }
  void CancelAtTheQuestion(ProgramRun& run) {
    person->Key("q");
    ASSERT_TRUE(ShowsMessageBox(person->WaitFor(ShowsMessageBox))) << "no question at close";
    person->Key("Escape");
    EXPECT_EQ(run.WaitForExit(5000), 0);
  }
  Screen TurnTo(const char* key, int page) { return AlbumFiles::TurnTo(key, page); }
};

TEST_P(SaveFaults, EveryStickerIsOnItsPageAfterTheNextStart) {
  const SaveFault& fault = GetParam();
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  fs::create_directories(directory.File("save5"));
  std::optional<uid_t> user = fault.ordinaryUser ? OrdinaryUser(directory, true) : std::nullopt;
  // A state folder of the user's own, for a page that can't stay beside its file.
  const std::vector<std::string> environment{"XDG_STATE_HOME=" + directory.File("state")};
  struct Writable {
    const ProgramDirectory& directory;
    ~Writable() { chmod(directory.File("save5").c_str(), 0755); }
  } writableAtTheEnd{directory};
  if (fault.before) fault.before(directory);

  {
    auto run = StartStickers(directory, user, environment);
    PlaceSticker(1, 500, 400);
    fault.during(*this, *run, directory);
    ASSERT_FALSE(run->Running()) << "the album ended";
  }
  if (fault.mend) fault.mend(directory);

  auto run = StartStickers(directory, user, environment);
  const DataImage sticker("s0101");
  const album_e2e::Point at = album_e2e::CentredOn(sticker, 500, 400);
  auto showsIt = [&](const Screen& s) { return album_e2e::ShowsSticker(s, sticker, at); };
  EXPECT_TRUE(showsIt(person->WaitFor(showsIt))) << "the child's sticker is on page 1";
  QuitAtOnce(*run);
  std::vector<std::vector<int32_t>> expected;
  for (const test_support::SavedSticker& s : fault.alsoOnPage1) expected.push_back({s.number, s.x, s.y});
  expected.push_back({0, at.x, at.y});
  EXPECT_EQ(StickersOfPageFile(directory.Read("save5/page01.sav")), expected);
  EXPECT_FALSE(directory.Exists("save5/page01.rescued.sav")) << "the rescued copy goes once it is back";
}

const test_support::SavedSticker ParentsSticker{5, 10, 10, 11, 0};

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFaults,
    ::testing::Values(
        SaveFault{"FileSizeLimitLiftedDuringTheRun", false, nullptr,
                  [](SaveFaults& album, ProgramRun& run, const ProgramDirectory&) {
                    LimitFileSize(run.Pid(), 20);  // no page file fits, nor any copy of one
                    album.TurnAndSeeTheFailureTold();
                    ASSERT_TRUE(run.Running()) << "the limit is a full disk, not the album's end";
                    LimitFileSize(run.Pid(), RLIM_INFINITY);
                    album.QuitAtOnce(run);
                  },
                  nullptr, {}},
        SaveFault{"UnreadablePageMendedDuringTheRun", false,
                  [](const ProgramDirectory& d) { fs::create_directory(d.File("save5/page01.sav")); },
                  [](SaveFaults& album, ProgramRun& run, const ProgramDirectory& d) {
                    album.TurnAndSeeTheFailureTold();
                    fs::remove(d.File("save5/page01.sav"));
                    d.Write("save5/page01.sav", test_support::PageFile({ParentsSticker}));
                    album.QuitAtOnce(run);
                  },
                  nullptr, {ParentsSticker}},
        SaveFault{"ReadOnlySaveFolderThenSigterm", true, 
                  [](const ProgramDirectory& d) { SetMode(d.File("save5"), 0555); },
                  [](SaveFaults& album, ProgramRun& run, const ProgramDirectory& d) {
                    album.TurnAndSeeTheFailureTold();
                    kill(run.Pid(), SIGTERM);
                    EXPECT_EQ(run.WaitForExit(3000), 0);
                    EXPECT_FALSE(d.Exists("save5/page01.sav")) << "nothing could be written there";
                    EXPECT_TRUE(d.Exists("state/gumleaf5")) << "the copy went to the state folder";
                  },
                  [](const ProgramDirectory& d) { SetMode(d.File("save5"), 0755); }, {}},
        SaveFault{"FifoAndFolderPagesWithNothingChanged", false,
                  [](const ProgramDirectory& d) {
                    ASSERT_EQ(mkfifo(d.File("save5/page02.sav").c_str(), 0600), 0);
                    fs::create_directory(d.File("save5/page03.sav"));
                  },
                  [](SaveFaults& album, ProgramRun& run, const ProgramDirectory& d) {
                    album.TurnTo("Next", 2);
                    album.TurnTo("Next", 3);
                    album.TurnTo("Prior", 2);
                    album.QuitAtOnce(run);
                    EXPECT_TRUE(fs::is_fifo(d.File("save5/page02.sav")));
                    EXPECT_TRUE(fs::is_directory(d.File("save5/page03.sav")));
                  },
                  nullptr, {}},
        SaveFault{"CancelAtTheQuestion", false,
                  [](const ProgramDirectory& d) { fs::create_directory(d.File("save5/page01.sav")); },
                  [](SaveFaults& album, ProgramRun& run, const ProgramDirectory&) { album.CancelAtTheQuestion(run); },
                  [](const ProgramDirectory& d) { fs::remove(d.File("save5/page01.sav")); }, {}}),
    [](const ::testing::TestParamInfo<SaveFault>& fault) { return std::string{fault.param.name}; });

}  // namespace
