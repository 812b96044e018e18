// SPDX-License-Identifier: GPL-3.0-or-later
// The program under a real window manager: switched away from and back to
// with nothing else touched, its song stops and comes back at once, every
// time; a second start brings it to the front. The song is heard through
// SDL's disk audio driver writing into a pipe that the test reads as it
// comes, so that the output closing and opening again cuts nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Pause;

std::string Output(const test_support::XvfbDisplay& display, const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(("DISPLAY=" + display.Name() + " " + command).c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class WindowManager {
 public:
  // Null when the program is missing or does not take the display.
  static std::unique_ptr<WindowManager> Start(const test_support::XvfbDisplay& display,
                                              const std::vector<std::string>& command) {
    if (!test_support::ProgramInstalled(command[0].c_str())) return nullptr;
    pid_t pid = fork();
    if (pid < 0) return nullptr;
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      setenv("DISPLAY", display.Name().c_str(), 1);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      std::vector<char*> argv;
      for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    std::unique_ptr<WindowManager> manager{new WindowManager(pid)};
    for (int waited = 0; waited < 5000; waited += 50) {
      if (Output(display, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
        return manager;
      Pause(50);
    }
    return nullptr;
  }
  ~WindowManager() {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }

 private:
  explicit WindowManager(pid_t pid) : m_pid{pid} {}
  pid_t m_pid;
};

// The loudness of every 10 ms of what the program played, stamped with the
// moment it came out of the pipe.
class Recording {
 public:
  explicit Recording(const std::string& path) {
    mkfifo(path.c_str(), 0600);
    // Opened for writing too, so the program closing its end never ends the reading.
    m_fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    m_reader = std::thread([this] { Read(); });
  }
  ~Recording() {
    m_stop = true;
    m_reader.join();
    close(m_fd);
  }

  // When the song was first heard at or after `since`, waiting up to `limit` from now for it.
  std::optional<Clock::time_point> HeardAfter(Clock::time_point since, std::chrono::milliseconds limit) {
    for (auto end = Clock::now() + limit; Clock::now() < end; Pause(10)) {
      std::lock_guard lock{m_mutex};
      for (const Chunk& chunk : m_chunks)
        if (chunk.at >= since && chunk.peak > kAudible) return chunk.at;
    }
    return std::nullopt;
  }
  bool QuietBetween(Clock::time_point from, Clock::time_point to) {
    std::lock_guard lock{m_mutex};
    for (const Chunk& chunk : m_chunks)
      if (chunk.at >= from && chunk.at <= to && chunk.peak > kAudible) return false;
    return true;
  }

 private:
  static constexpr int kAudible = 300;            // of 32767
  static constexpr size_t kChunkBytes = 441 * 4;  // 10 ms of 44100 Hz, 16 bits, stereo

  struct Chunk {
    Clock::time_point at;
    int peak;
  };

  void Read() {
    std::vector<uint8_t> pending;
    uint8_t buffer[16384];
    while (!m_stop) {
      pollfd ready{m_fd, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      ssize_t got = read(m_fd, buffer, sizeof buffer);
      if (got <= 0) continue;
      pending.insert(pending.end(), buffer, buffer + got);
      Clock::time_point now = Clock::now();
      size_t used = 0;
      std::lock_guard lock{m_mutex};
      for (; used + kChunkBytes <= pending.size(); used += kChunkBytes) {
        int peak = 0;
        for (size_t i = used; i < used + kChunkBytes; i += 4)
          peak = std::max(peak, std::abs(static_cast<int16_t>(pending[i] | pending[i + 1] << 8)));
        m_chunks.push_back(Chunk{now, peak});
      }
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    }
  }

  int m_fd{-1};
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<Chunk> m_chunks;
  std::thread m_reader;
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

void PrintTo(const Manager& manager, std::ostream* out) { *out << manager.name; }

class UnderWindowManager : public ::testing::TestWithParam<Manager> {};

TEST_P(UnderWindowManager, TheSongFollowsEverySwitchAndASecondStartBringsTheAlbumToTheFront) {
  auto display = test_support::XvfbDisplay::Start();
  if (!display || !test_support::ProgramInstalled("xdotool") || !test_support::ProgramInstalled("xmessage"))
    GTEST_SKIP() << "needs Xvfb, xdotool and xmessage";
  auto manager = WindowManager::Start(*display, GetParam().command);
  if (!manager) GTEST_SKIP() << GetParam().name << " is not installed or does not run here";

  e2e::ProgramDirectory directory;
  directory.SkipFirstUseHelp();
  Recording song(directory.File("audio.pipe"));
  const RemovedAtEnd runtime{e2e::MakeRuntimeDirectory()};
  e2e::ProgramRun album(*display, directory,
                        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + directory.File("audio.pipe")}, runtime.path);
  const std::string albumWindow = Output(*display, "xdotool search --sync --name '^Gumleaf 5$' | head -1");
  ASSERT_FALSE(albumWindow.empty());
  ASSERT_TRUE(song.HeardAfter(Clock::now() - std::chrono::seconds(10), std::chrono::seconds(10)))
      << "the song never started";

  ASSERT_EQ(display->Run("xmessage -geometry 400x300+100+100 another >/dev/null 2>&1 &"), 0);
  const std::string other = Output(*display, "xdotool search --sync --name '^xmessage$' | head -1");
  ASSERT_FALSE(other.empty());
  for (int turn = 1; turn <= 3; ++turn) {
    Clock::time_point away = Clock::now();
    display->Run("xdotool windowactivate " + other);
    Pause(1200);
    EXPECT_TRUE(song.QuietBetween(away + std::chrono::milliseconds(600), Clock::now()))
        << "switch " << turn << ": the song went on while another window had the focus";
    Clock::time_point back = Clock::now();
    display->Run("xdotool windowactivate " + albumWindow);
    std::optional<Clock::time_point> heard = song.HeardAfter(back, std::chrono::seconds(3));
    ASSERT_TRUE(heard) << "return " << turn << ": the song did not come back";
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(*heard - back).count(), 300)
        << "return " << turn;
    Pause(500);
  }

  // The album, left for another window, is minimised; a second start brings it back.
  display->Run("xdotool windowactivate " + other);
  Pause(800);
  e2e::ProgramDirectory secondDirectory;
  Clock::time_point secondStart = Clock::now();
  e2e::ProgramRun second(*display, secondDirectory, {}, runtime.path);
  EXPECT_EQ(second.WaitForExit(5000), 0);
  std::string activeId, mapState, state;
  for (int waited = 0; waited < 3000; waited += 100) {
    activeId = Output(*display, "xdotool getactivewindow");
    mapState = Output(*display, "xwininfo -id " + albumWindow + " | grep 'Map State'");
    state = Output(*display, "xprop -id " + albumWindow + " _NET_WM_STATE");
    if (activeId == albumWindow && mapState.find("IsViewable") != std::string::npos &&
        state.find("_NET_WM_STATE_HIDDEN") == std::string::npos)
      break;
    Pause(100);
  }
  EXPECT_EQ(activeId, albumWindow) << "the album is not the active window";
  EXPECT_NE(mapState.find("IsViewable"), std::string::npos) << mapState;
  EXPECT_EQ(state.find("_NET_WM_STATE_HIDDEN"), std::string::npos) << state;
  EXPECT_TRUE(song.HeardAfter(secondStart, std::chrono::seconds(2))) << "the song did not come back";

  // Q is a key of the sticker screen.
  display->Run("xdotool key Return");
  Pause(1500);
  display->Run("xdotool key q");
  EXPECT_EQ(album.WaitForExit(5000), 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderWindowManager,
                         ::testing::Values(Manager{"openbox", {"openbox"}},
                                           Manager{"mutter", {"mutter", "--x11", "--replace"}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
