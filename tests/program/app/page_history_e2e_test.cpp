// SPDX-License-Identifier: GPL-3.0-or-later
// A cleared page comes back as a parent brings it back: by Ctrl+Z while the
// album runs, and by "--restore-page 1" once it has ended, which is refused
// while it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program/app/album_fixture.h"
#include "tests/support/program_session.h"

namespace {

using album_e2e::CentredOn;
using album_e2e::PageFile;
using album_e2e::ShowsSticker;
using e2e::DataImage;
using e2e::ProgramDirectory;
using e2e::ProgramRun;
using e2e::Screen;

// Clears a page that holds two stickers and checks each way of getting them back, on the screen
// and in the saved page file. One test runs the whole story in order, since each step needs the
// state left by the one before: place, clear, undo, redo, undo, clear again, a refused restore,
// quit, restore, start again. The two stickers are found at fixed places, so coming back also
// means coming back where they were.
class PageHistory : public album_e2e::Album {
 protected:
  bool ShowsBoth(const Screen& s) const {
    return ShowsSticker(s, dog, CentredOn(dog, 400, 300)) && ShowsSticker(s, cat, CentredOn(cat, 700, 500));
  }
  // Not the opposite of ShowsBoth: with just one sticker left both are false, so a half-cleared
  // page satisfies neither wait.
  bool ShowsNeither(const Screen& s) const {
    return !ShowsSticker(s, dog, CentredOn(dog, 400, 300)) && !ShowsSticker(s, cat, CentredOn(cat, 700, 500));
  }

  const DataImage dog{"s0101"};
  const DataImage cat{"s0102"};
};

TEST_F(PageHistory, ClearedStickersComeBackByUndoAndByRestorePage) {
  ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  // All four runs get this same directory, so the restore started beside the running album shares
  // it with that album. It is removed only after the last run has quit.
  const std::string runtime = e2e::MakeRuntimeDirectory();
  auto run = Start(directory, {}, runtime);
  StartStickers();
  PlaceSticker(1, 400, 300);
  PlaceSticker(2, 700, 500);
  ASSERT_TRUE(ShowsBoth(person->WaitFor([&](const Screen& s) { return ShowsBoth(s); })));

  person->Key("c");
  EXPECT_TRUE(ShowsNeither(person->WaitFor([&](const Screen& s) { return ShowsNeither(s); })));
  person->Key("ctrl+z");
  Screen undone = person->WaitFor([&](const Screen& s) { return ShowsBoth(s); });
  EXPECT_TRUE(ShowsBoth(undone)) << "Ctrl+Z did not bring the cleared stickers back";
  Keep(undone, "undo_after_clear");
  person->Key("ctrl+y");
  EXPECT_TRUE(ShowsNeither(person->WaitFor([&](const Screen& s) { return ShowsNeither(s); }))) << "Ctrl+Y: no redo";
  person->Key("ctrl+z");
  EXPECT_TRUE(ShowsBoth(person->WaitFor([&](const Screen& s) { return ShowsBoth(s); })));
  // Cleared once more so that the album quits with an empty page and the restore has something to
  // bring back.
  person->Key("c");
  EXPECT_TRUE(ShowsNeither(person->WaitFor([&](const Screen& s) { return ShowsNeither(s); })));

  {
    ProgramRun refused(*display, directory, {}, runtime, {"--restore-page", "1"});
    EXPECT_EQ(refused.WaitForExit(5000), 1) << "a restore while the album runs";
  }
  Quit(*run);
  // Still the empty page: the refused restore has not written the stickers into it.
  EXPECT_EQ(directory.Read("save5/page01.sav"), PageFile({}));

  {
    ProgramRun restore(*display, directory, {}, runtime, {"--restore-page", "1"});
    EXPECT_EQ(restore.WaitForExit(5000), 0);
  }
  const auto dogAt = CentredOn(dog, 400, 300);
  const auto catAt = CentredOn(cat, 700, 500);
  // The dog, placed first, carries 12 and the cat, placed last, 11, so the restore has to bring
  // back the stacking values as well as the places.
  EXPECT_EQ(directory.Read("save5/page01.sav"), PageFile({{0, dogAt.x, dogAt.y, 12, 0}, {1, catAt.x, catAt.y, 11, 0}}));

  auto again = Start(directory, {}, runtime);
  Screen back = StartStickers();
  EXPECT_TRUE(ShowsBoth(person->WaitFor([&](const Screen& s) { return ShowsBoth(s); }))) << "not back after the restore";
  Keep(back, "after_restore_page");
  Quit(*again);
  std::filesystem::remove_all(runtime);
}

}  // namespace
