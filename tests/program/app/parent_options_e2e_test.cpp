// SPDX-License-Identifier: GPL-3.0-or-later
// A parent's options and settings lines, each with its effect on the real
// program under Xvfb: the window's size, the sound the audio device gets, the
// print dialog, and what ends the album.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/program_session.h"
#include "tests/support/shell_output.h"

namespace {

using test_support::ShellOutput;

using e2e::Pause;
using e2e::ProgramDirectory;
using e2e::ProgramRun;
using e2e::Screen;

// Each test gives the program a fresh ProgramDirectory and judges it from outside: by screen
// pixels, window geometry, captured audio, saved files, exit codes or printed text. The
// ParentOptions tests go through Start, which brings the album to its title screen, then mostly
// StartStickers, whose returned screen can serve as the picture to compare with. The
// ParentOptionsInput tests need no display and run the program through the shell. Within a test
// the display and directory are declared before the run, so the run is destroyed first.
constexpr int FirstStickerX = 45, FirstStickerY = 139;
constexpr int PrintButtonX = 917, PrintButtonY = 45;
constexpr int QuitButtonX = 77, QuitButtonY = 45;
// A page with one sticker is expected to take 16 + 20 = 36 bytes.
constexpr size_t SaveHeaderBytes = 16, SavedStickerBytes = 20;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Empty is asked first, so no pixel is read from an empty screen. A black pixel at this one spot
// counts as nothing shown.
bool ShowsSomething(const Screen& s) { return !s.Empty() && s.At(512, 300) != 0; }

// Non-silent samples the disk audio driver wrote (16-bit stereo), none when
// the device never opened.
size_t SoundingSamples(const std::string& capture) {
  // A capture file that doesn't exist yet reads as no bytes and so counts as 0, which lets callers
  // poll before the device has opened.
  std::ifstream in(capture, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  size_t sounding = 0;
  // The bound drops an odd last byte, which a file still being written can have.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The casts to uint8_t keep a signed char from spreading its sign over the other byte. The low
    // byte comes first: 0x38 then 0xFF gives 0xFF38, which is -200 and counts as sounding.
    const auto value = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    // Values from -64 to 64 pass as silence. Left and right count separately, so one stereo frame
    // can add two.
    if (value > 64 || value < -64) ++sounding;
  }
  return sounding;
}

class ParentOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the tests needn't check for these tools
    // themselves.
    if (!test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("import"))
      GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
  }

  // The album on its title screen, with the pointer on the frame, where keys reach it.
  std::unique_ptr<ProgramRun> Start(const test_support::XvfbDisplay& display, const ProgramDirectory& directory,
                                    std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    // Must come before the run is made, because the program starts with the directory as it is
    // then.
    directory.SkipFirstUseHelp();
    auto run = std::make_unique<ProgramRun>(display, directory, std::move(environment), std::string{},
                                            std::move(arguments));
    e2e::Person person(display);
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
    // After a failure here the test goes on.
    EXPECT_TRUE(ShowsSomething(person.WaitFor(ShowsSomething))) << "no window";
    person.MoveTo(512, 3);
    person.WaitForChange(Screen{});
    return run;
  }

  // Waits for the last of the sticker buttons and a still screen.
  Screen StartStickers(const e2e::Person& person) {
    // Loaded on the first call and kept for later ones.
    static const e2e::DataImage lastFace("b0128");
    // Taken before the key is pressed, so that the last wait has the title screen to differ from.
    const Screen title = person.Look();
    person.Key("Return");
    // 3600 is 60 x 60, so every pixel of the button's patch has to match; a partly drawn button
    // keeps the wait going.
    person.WaitFor([](const Screen& s) { return e2e::MatchingPixels(s, 949, 109, lastFace, 0, 0, 60, 60) == 3600; });
    person.MoveTo(512, 3);
    return person.WaitForChange(title);
  }

  // Expects the sticker screen. The first click takes the sticker and the second puts it down at
  // 400, 300, with pauses so that the program can follow each step. Nothing is checked here: the
  // caller has to look for the effect.
  void PlaceSticker(const e2e::Person& person) {
    person.Click(FirstStickerX, FirstStickerY);
    Pause(200);
    person.MoveTo(400, 300);
    Pause(60);
    person.Click(400, 300);
    Pause(200);
    person.MoveTo(512, 3);
  }
};

TEST_F(ParentOptions, WindowedGivesA1024By768WindowOnALargerScreen) {
  auto display = test_support::XvfbDisplay::Start(1280, 1024);
  if (!display) GTEST_SKIP() << "needs Xvfb";
  struct Case {
    std::vector<std::string> arguments;
    // Null writes no system.conf at all.
    const char* systemFile;
    const char* size;
  };
  // The option and the settings line must each work alone, and the last case shows that the
  // command line wins over the file.
  const Case cases[] = {
      {{}, nullptr, "1280x1024"},
      {{"--windowed"}, nullptr, "1024x768"},
      {{}, "windowed\n", "1024x768"},
      {{"--fullscreen"}, "windowed\n", "1280x1024"},
  };
  // A new directory for each case keeps one case's system.conf from reaching the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ProgramDirectory directory;
    if (c.systemFile) directory.Write("system.conf", Bytes(c.systemFile));
    auto run = Start(*display, directory, c.arguments);
    Pause(300);
    const std::string geometry = ShellOutput("DISPLAY=" + display->Name() +
                                        " xdotool search --name '^Gumleaf 5$' getwindowgeometry --shell 2>/dev/null");
    // Picks one value from xdotool's NAME=value lines. In "WIDTH=1024\nHEIGHT=768\n" WIDTH is at 0
    // and its newline at 10, so the length is 10 - 0 - 5 - 1 = 4, "1024". A missing name gives an
    // empty string, so the comparison fails and prints the geometry.
    const auto field = [&](const std::string& name) {
      const size_t at = geometry.find(name + "=");
      return at == std::string::npos ? std::string{} : geometry.substr(at + name.size() + 1, geometry.find('\n', at) - at - name.size() - 1);
    };
    EXPECT_EQ(field("WIDTH") + "x" + field("HEIGHT"), c.size) << geometry;
  }
}

TEST_F(ParentOptions, NoSoundIsSilentAndNoMusicKeepsTheEffects) {
  auto display = test_support::XvfbDisplay::Start();
  if (!display) GTEST_SKIP() << "needs Xvfb";
  e2e::Person person(*display);
  struct Case {
    const char* option;  // null: none
    bool takeSticker;   // the peel effect
    bool heard;
  };
  const Case cases[] = {
      {nullptr, false, true},       // the song plays on the title screen
      {"--nomusic", false, false},  // ... but not without music
      {"--nomusic", true, true},    // whose effects still sound
      {"--nosound", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option ? c.option : "no option") + (c.takeSticker ? " with a sticker" : ""));
    ProgramDirectory directory;
    // The file lies in the case's own directory, so sound from an earlier case can't be counted.
    const std::string capture = directory.File("capture.raw");
    std::vector<std::string> arguments;
    if (c.option) arguments.push_back(c.option);
    auto run = Start(*display, directory, arguments, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
    // The capture is counted from its beginning, so a song heard on the title screen still counts
    // after this step.
    StartStickers(person);
    if (c.takeSticker) person.Click(FirstStickerX, FirstStickerY);
    // Listened to for 1.2 s: a sound ends the wait at once, silence is heard out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    while (std::chrono::steady_clock::now() < end && SoundingSamples(capture) == 0) Pause(50);
    // Released before the last count, which then also takes in sound written after the loop's last
    // look.
    run.reset();
    EXPECT_EQ(SoundingSamples(capture) > 0, c.heard);
  }
}

TEST_F(ParentOptions, NoPrintLeavesPrintButtonAndPWithoutADialog) {
  auto display = test_support::XvfbDisplay::Start();
  if (!display) GTEST_SKIP() << "needs Xvfb";
  e2e::Person person(*display);
  for (bool printing : {true, false}) {
    SCOPED_TRACE(printing ? "printing" : "--noprint");
    ProgramDirectory directory;
    auto run = Start(*display, directory, printing ? std::vector<std::string>{} : std::vector<std::string>{"--noprint"},
                     {"CUPS_SERVER=" + directory.File("no-cups.sock")});
    const Screen before = StartStickers(person);
    person.Key("p");
    // One comparison serves both cases: with printing the picture must change within 5 s, with
    // --noprint it must stay the same for 1.5 s.
    EXPECT_EQ(person.WaitForChange(before, printing ? 5000 : 1500).pixels != before.pixels, printing)
        << "the print dialog";
    // The dialog is open now, so the click on the button is tried only where no dialog may come.
    if (printing) continue;
    person.Click(PrintButtonX, PrintButtonY);
    // Back to where the pointer was when `before` was taken, so that the pictures can be compared
    // pixel for pixel.
    person.MoveTo(512, 3);
    EXPECT_TRUE(person.WaitForChange(before, 1500).pixels == before.pixels) << "the print dialog after a click";
  }
}

TEST_F(ParentOptions, NoQuitIgnoresByeQAndAltF4AndCtrlShiftQSavesAndEnds) {
  auto display = test_support::XvfbDisplay::Start();
  if (!display) GTEST_SKIP() << "needs Xvfb";
  e2e::Person person(*display);
  ProgramDirectory directory;
  auto run = Start(*display, directory, {"--noquit"});
  StartStickers(person);
  // Gives the page something to save, which the checks at the end rely on.
  PlaceSticker(person);
  person.Key("q");
  person.Key("alt+F4");
  person.Click(QuitButtonX, QuitButtonY);
  person.MoveTo(512, 3);
  // -1 means still running when the time is up. This one wait covers all three attempts to quit.
  EXPECT_EQ(run->WaitForExit(1500), -1) << "the album ended";
  // With no file yet, the one found at the end must come from Ctrl+Shift+Q.
  EXPECT_FALSE(directory.Exists("save5/page01.sav")) << "nothing saves the page before it ends";
  person.Key("ctrl+shift+q");
  EXPECT_EQ(run->WaitForExit(5000), 0);
  EXPECT_EQ(directory.Read("save5/page01.sav").size(), SaveHeaderBytes + SavedStickerBytes) << "the sticker was saved";
}

TEST(ParentOptionsInput, BadInputEndsWith2AndSaysWhatIsWrongBeforeAnyWindow) {
  ProgramDirectory directory;
  directory.Write("bad.conf", Bytes("noprint\nloud\n"));
  struct Case {
    const char* arguments;
    const char* systemFile;
    int exitCode;
    const char* says;
  };
  // Kept in a variable because the cases hold its c_str() pointer.
  const std::string bad = directory.File("bad.conf");
  // Help and version are expected to end with 0 even with the bad settings file in place.
  const Case cases[] = {
      {"--windowed --louder", "none.conf", 2, "gumleaf5: unknown option \"--louder\""},
      {"", bad.c_str(), 2, "bad.conf line 2: unknown setting \"loud\""},
      {"--help", bad.c_str(), 0, "--noquit"},
      {"--version", "none.conf", 0, "Gumleaf 5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // No display at all: a window would fail the start with another code.
    int status = -1;
    // The arguments stand unquoted so that the shell splits "--windowed --louder" in two. Error
    // output is folded into `said`, and XDG_CONFIG_HOME keeps the user's own settings out.
    const std::string said = ShellOutput("cd '" + directory.Path() + "' && env -u DISPLAY GUMLEAF_BACKEND=sdl XDG_CONFIG_HOME='" +
                                    directory.Path() + "' GUMLEAF5_SYSTEM_CONFIG='" + c.systemFile + "' '" +
                                    e2e::ProgramPath() + "' " + c.arguments + " 2>&1", &status);
    EXPECT_EQ(status, c.exitCode);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_FALSE(directory.Exists("save5")) << "the album started";
  }
}

// The same words in the language the environment asks for, English where it
// asks for none the album has.
TEST(ParentOptionsInput, TheCommandLineSpeaksTheLanguageOfTheEnvironment) {
  ProgramDirectory directory;
  struct Case {
    const char* environment;
    const char* arguments;
    std::vector<const char*> says;
  };
  // LANGUAGE is a list that goes before LANG, so fr:de gives French despite de_DE, but LC_ALL=C
  // turns it off and gives English. The unknown xx_YY falls back to English too.
  const Case cases[] = {
      {"LANG=de_DE.UTF-8", "--louder", {"gumleaf5: unbekannte Option „--louder“\n„gumleaf5 --help“ zeigt die Optionen.\n"}},
      {"LANGUAGE=fr:de LANG=de_DE.UTF-8", "--help", {"Utilisation\u00a0: gumleaf5", "\n  --noquit       Au revoir, Q et"}},
      {"LANGUAGE=fr LC_ALL=C", "--louder", {"gumleaf5: unknown option \"--louder\"\nTry \"gumleaf5 --help\""}},
      {"LANG=xx_YY.UTF-8", "--page-history 9", {"gumleaf5: --page-history needs a page number from 1 to 8\n"}},
      {"LC_MESSAGES=ja_JP.UTF-8", "--page-history 9", {"gumleaf5: --page-history には 1～8 のページ番号が必要です\n"}},
      {"LANG=ar_EG.UTF-8", "--help", {"\n  --windowed     نافذة بحجم 1024 x 768", "\n  --restore-page N --version TIME\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    // All four language variables are cleared before the case sets its own; one left over from the
    // machine could otherwise decide the language.
    const std::string said = ShellOutput("cd '" + directory.Path() + "' && env -u DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " +
                                    c.environment + " GUMLEAF5_SYSTEM_CONFIG=none.conf XDG_CONFIG_HOME='" + directory.Path() +
                                    "' '" + e2e::ProgramPath() + "' " + c.arguments + " 2>&1");
    for (const char* part : c.says) EXPECT_NE(said.find(part), std::string::npos) << said;
  }
}

}  // namespace
