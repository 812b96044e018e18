// SPDX-License-Identifier: GPL-3.0-or-later
// The program under a real window manager, at the screen sizes of common
// displays: switched away from and back to with nothing else touched, its song
// stops within 60 ms of the focus leaving and comes back at once, every time;
// a second start brings it to the front. The song is heard through SDL's disk
// audio driver writing into a pipe that the test reads as it comes, so that
// the output closing and opening again cuts nothing; the focus moving is seen
// on the root window as the window manager announces it.
#include <gtest/gtest.h>


#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/program/app/active_window_watch.h"
#include "tests/program/app/timed_recording.h"
#include "tests/support/child_process.h"
#include "tests/support/program_session.h"
#include "tests/support/scratch_directory.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Pause;

class WindowManager {
 public:
  // Null when the program is missing or does not take the display. Each runs
  // on a session bus of its own (xfwm4 keeps its settings behind one), with
  // its settings in a folder of its own.
  static std::unique_ptr<WindowManager> Start(const test_support::XvfbDisplay& display,
                                              const std::vector<std::string>& command) {
    if (!test_support::ProgramInstalled(command[0].c_str()) || !test_support::ProgramInstalled("dbus-run-session"))
      return nullptr;
    std::unique_ptr<WindowManager> manager{new WindowManager};
    std::vector<std::string> onBus{"dbus-run-session", "--"};
    onBus.insert(onBus.end(), command.begin(), command.end());
    const std::string home = manager->m_settings.Path().string();
    manager->m_process = std::make_unique<test_support::ChildProcess>(
        onBus, std::vector<std::string>{"DISPLAY=" + display.Name(), "XDG_CONFIG_HOME=" + home + "/config",
                                        "XDG_CACHE_HOME=" + home + "/cache", "XDG_DATA_HOME=" + home + "/data"});
    for (int waited = 0; waited < 5000; waited += 50) {
      if (display.Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
        return manager;
      Pause(50);
    }
    return nullptr;
  }

 private:
  WindowManager() = default;
  test_support::ScratchDirectory m_settings{"wm"};
  std::unique_ptr<test_support::ChildProcess> m_process;
};

// The runtime directory the two starts share.
struct RemovedAtEnd {
  std::string path;
  ~RemovedAtEnd() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

struct Manager {
  const char* name;
  std::vector<std::string> command;
};

struct Size {
  int width, height;
};

using ManagerAtSize = std::tuple<Manager, Size>;

void PrintTo(const Manager& manager, std::ostream* out) { *out << manager.name; }
void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }

long long Milliseconds(Clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// The album playing full screen under the window manager, with another
// application's window to switch to.
class UnderWindowManager : public ::testing::TestWithParam<ManagerAtSize> {
 protected:
  const Manager& manager() const { return std::get<0>(GetParam()); }
  const Size& size() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    display = test_support::XvfbDisplay::Start(size().width, size().height);
    if (!display || !test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("xmessage"))
      GTEST_SKIP() << "needs Xvfb, xdotool and xmessage";
    running = WindowManager::Start(*display, manager().command);
    ASSERT_TRUE(running) << manager().name << " did not start";
    directory.SkipFirstUseHelp();
    song = std::make_unique<e2e::TimedRecording>(directory.File("audio.pipe"));
    album = std::make_unique<e2e::ProgramRun>(*display, directory, song->Environment(), runtime.path);
    albumWindow = display->Output("timeout 10 xdotool search --sync --name '^Gumleaf 5$' | head -1");
    ASSERT_FALSE(albumWindow.empty());
    ASSERT_TRUE(song->HeardAfter(Clock::now() - std::chrono::seconds(10), std::chrono::seconds(10)))
        << "the song never started";

    focus = std::make_unique<e2e::ActiveWindowWatch>(*display);
    ASSERT_EQ(display->Run("xmessage -geometry 400x300+100+100 another >/dev/null 2>&1 &"), 0);
    other = display->Output("timeout 10 xdotool search --sync --name '^xmessage$' | head -1");
    ASSERT_FALSE(other.empty());
    // The new window took the focus; the switches begin with the album in front.
    const Clock::time_point front = Clock::now();
    display->Run("xdotool windowactivate " + albumWindow);
    ASSERT_TRUE(focus->Entered(albumWindow, front, std::chrono::seconds(2)));
    Pause(300);
  }

  // To the other window and back: the song stops within 60 ms of the focus
  // leaving and is heard again soon after it returns.
  void SwitchAwayAndBack(int turn) {
    const Clock::time_point away = Clock::now();
    // mutter now and then turns an activation request down: asked again, it follows.
    std::optional<Clock::time_point> left;
    for (int ask = 0; ask < 3 && !left; ++ask) {
      display->Run("xdotool windowactivate " + other);
      left = focus->Left(albumWindow, away, std::chrono::milliseconds(700));
    }
    ASSERT_TRUE(left) << "switch " << turn << ": the focus never left the album";
    // Quiet for 200 ms, or two seconds gone: the song stopped, or it did not.
    for (auto end = *left + std::chrono::seconds(2); Clock::now() < end; Pause(20))
      if (song->QuietBetween(Clock::now() - std::chrono::milliseconds(200), Clock::now()) &&
          Clock::now() > *left + std::chrono::milliseconds(260))
        break;
    // Heard after the focus left: what was already on its way out when the song stopped.
    const std::optional<Clock::time_point> lastHeard = song->LastHeardBetween(*left, Clock::now());
    const long long stoppedAfter = lastHeard ? Milliseconds(*lastHeard - *left) : 0;
    EXPECT_LE(stoppedAfter, 60) << "switch " << turn << ": the song went on after the focus left";

    const Clock::time_point back = Clock::now();
    display->Run("xdotool windowactivate " + albumWindow);
    const std::optional<Clock::time_point> entered = focus->Entered(albumWindow, back, std::chrono::seconds(2));
    const std::optional<Clock::time_point> heard = song->HeardAfter(back, std::chrono::seconds(3));
    ASSERT_TRUE(heard) << "return " << turn << ": the song did not come back";
    const long long cameBackAfter = Milliseconds(*heard - entered.value_or(back));
    EXPECT_LE(cameBackAfter, 300) << "return " << turn;
    std::printf("%s %dx%d switch %d: song stopped %lld ms after the focus left, back %lld ms after it returned\n",
                manager().name, size().width, size().height, turn, stoppedAfter, cameBackAfter);
    Pause(300);
  }

  std::unique_ptr<test_support::XvfbDisplay> display;
  std::unique_ptr<WindowManager> running;
  e2e::ProgramDirectory directory;
  std::unique_ptr<e2e::TimedRecording> song;
  const RemovedAtEnd runtime{e2e::MakeRuntimeDirectory()};
  std::unique_ptr<e2e::ProgramRun> album;
  std::unique_ptr<e2e::ActiveWindowWatch> focus;
  std::string albumWindow;
  std::string other;
};

using EverySwitch = UnderWindowManager;
using FocusOut = UnderWindowManager;

TEST_P(EverySwitch, TheSongFollowsEverySwitchAndASecondStartBringsTheAlbumToTheFront) {
  for (int turn = 1; turn <= 3; ++turn) SwitchAwayAndBack(turn);

  // The album, left for another window, is minimised; a second start brings it back.
  display->Run("xdotool windowactivate " + other);
  Pause(800);
  e2e::ProgramDirectory secondDirectory;
  Clock::time_point secondStart = Clock::now();
  e2e::ProgramRun second(*display, secondDirectory, {}, runtime.path);
  EXPECT_EQ(second.WaitForExit(5000), 0);
  std::string activeId, mapState, state;
  for (int waited = 0; waited < 3000; waited += 100) {
    activeId = display->Output("xdotool getactivewindow");
    mapState = display->Output("xwininfo -id " + albumWindow + " | grep 'Map State'");
    state = display->Output("xprop -id " + albumWindow + " _NET_WM_STATE");
    if (activeId == albumWindow && mapState.find("IsViewable") != std::string::npos &&
        state.find("_NET_WM_STATE_HIDDEN") == std::string::npos)
      break;
    Pause(100);
  }
  EXPECT_EQ(activeId, albumWindow) << "the album is not the active window";
  EXPECT_NE(mapState.find("IsViewable"), std::string::npos) << mapState;
  EXPECT_EQ(state.find("_NET_WM_STATE_HIDDEN"), std::string::npos) << state;
  EXPECT_TRUE(song->HeardAfter(secondStart, std::chrono::seconds(2))) << "the song did not come back";

  // Q is a key of the sticker screen.
  display->Run("xdotool key Return");
  Pause(1500);
  display->Run("xdotool key q");
  EXPECT_EQ(album->WaitForExit(5000), 0);
}

// The stop measured at the other common screen sizes, at less cost.
TEST_P(FocusOut, TheSongStopsWithinSixtyMillisecondsOfTheFocusLeaving) {
  for (int turn = 1; turn <= 2; ++turn) SwitchAwayAndBack(turn);
}

const auto kManagers =
    ::testing::Values(Manager{"openbox", {"openbox"}}, Manager{"xfwm4", {"xfwm4", "--replace"}},
                      Manager{"metacity", {"metacity", "--replace"}}, Manager{"mutter", {"mutter", "--x11", "--replace"}});

std::string CaseName(const ::testing::TestParamInfo<ManagerAtSize>& instance) {
  const Size& size = std::get<1>(instance.param);
  return std::string(std::get<0>(instance.param).name) + "_" + std::to_string(size.width) + "x" +
         std::to_string(size.height);
}

INSTANTIATE_TEST_SUITE_P(Managers, EverySwitch, ::testing::Combine(kManagers, ::testing::Values(Size{1024, 768})),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Managers, FocusOut,
                         ::testing::Combine(kManagers, ::testing::Values(Size{1280, 1024}, Size{1920, 1080})),
                         CaseName);

}  // namespace
