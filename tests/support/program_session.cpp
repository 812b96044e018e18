// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program_session.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/save_files.h"
#include "tests/support/scratch_directory.h"

namespace e2e {

namespace fs = std::filesystem;

// Runs the built program in a child process inside a folder of links, drives it through the
// display's keys and pointer, and compares screenshots with the build's bitmaps. A
// ProgramDirectory must exist first, since the child changes into it and looks for its settings
// there; a ProgramRun then forks and execs, and a Person acts and looks. Screenshots and data
// images both end as 0x00RRGGBB pixels from the top row down, which lets MatchingPixels compare
// them directly.
std::string ProgramPath() { return GUMLEAF_PROGRAM_PATH; }
std::string BuildProgramDirectory() { return GUMLEAF_PROGRAM_DIR; }

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

namespace {

// A binary PPM (P6) as ImageMagick writes it.
Screen ReadPpm(const std::string& path) {
  Screen screen;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> screen.width >> screen.height >> maxValue;
  // Extraction stops right after the maximum value, so the one whitespace byte before the pixels
  // must be skipped, or every channel shifts by one.
  in.get();
  if (magic != "P6" || maxValue != 255 || screen.width <= 0 || screen.height <= 0) return Screen{};
  std::vector<unsigned char> bytes(static_cast<size_t>(screen.width) * screen.height * 3);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) return Screen{};
  screen.pixels.resize(bytes.size() / 3);
  for (size_t i = 0; i < screen.pixels.size(); ++i)
    screen.pixels[i] = (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  return screen;
}

}  // namespace

// The second argument carries no value; it only picks the constructor that takes a path instead of
// a name.
DataImage::DataImage(const std::string& name)
    : DataImage(BuildProgramDirectory() + "/data5/" + name + ".dat", 0) {}

// A data image (a bitmap file with its own signature) or a bitmap resource
// (an info header straight away), 24 bits either way.
DataImage::DataImage(const std::string& path, int) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // 54 bytes are a 14-byte file header plus a 40-byte info header, so the header fields read below
  // are in range; a shorter file leaves the picture 0 by 0.
  if (bytes.size() < 54) return;
  auto word = [&](size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24);
  };
  // A bare info header starts with its own size, 40. Anything else is taken to have a file header
  // in front, whose bytes 10 to 13 say where the pixels start.
  const size_t header = word(0) == 40 ? 0 : 14;
  const size_t offset = header == 0 ? 40 : static_cast<size_t>(word(10));
  width = word(header + 4);
  height = word(header + 8);
  // Rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of pixels and a stride
  // of 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // The bit count is the upper half of the word at 12. A negative height, which marks a top-down
  // bitmap, is refused too, since the loop below expects the bottom row first.
  if (width <= 0 || height <= 0 || word(header + 12) >> 16 != 24 || bytes.size() < offset + stride * height) {
    width = height = 0;
    return;
  }
  pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bytes.data() + offset + stride * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
  }
}

DataImage DataImage::Resource(const std::string& file) {
  return DataImage(BuildProgramDirectory() + "/../resources/" + file, 0);
}

int MatchingPixels(const Screen& screen, int atX, int atY, const DataImage& picture, int x, int y, int w, int h,
                   uint32_t ignore, int* counted) {
  int matching = 0;
  int total = 0;
  if (counted) *counted = 0;
  // A part that runs past the picture or the screen gives 0 matches out of 0 counted, so equal
  // numbers alone don't prove a match.
  if (x < 0 || y < 0 || x + w > picture.width || y + h > picture.height) return 0;
  if (atX < 0 || atY < 0 || atX + w > screen.width || atY + h > screen.height) return 0;
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      uint32_t expected = picture.At(x + dx, y + dy);
      // The default ignore colour has its top byte set, which no 0x00RRGGBB pixel has, so by
      // default every pixel counts.
      if (expected == ignore) continue;
      ++total;
      if (screen.At(atX + dx, atY + dy) == expected) ++matching;
    }
  }
  if (counted) *counted = total;
  return matching;
}

std::string MakeRuntimeDirectory() { return test_support::MakeScratchFolder("run").string(); }

ProgramDirectory::ProgramDirectory() : m_path{test_support::MakeScratchFolder("e2e").string()} {
  fs::create_symlink(BuildProgramDirectory() + "/data5", m_path + "/data5");
  fs::create_symlink(BuildProgramDirectory() + "/Gumleaf5.mid", m_path + "/Gumleaf5.mid");
}

ProgramDirectory::~ProgramDirectory() {
  std::error_code ignored;
  // remove_all deletes the links without following them, so the build's data and song stay.
  if (!std::getenv("GUMLEAF_KEEP_E2E")) fs::remove_all(m_path, ignored);
}

namespace {

// `to` made a folder of links to what `from` holds, all but `left out` (a
// path inside it), whose folders on the way are made of links the same way.
void LinkAllBut(const fs::path& from, const fs::path& to, const fs::path& leftOut) {
  fs::create_directory(to);
  // Each call peels one folder off leftOut. For "de/b0015.dat" all but "de" is linked, "de"
  // becomes a real folder, and the next call gets "b0015.dat", which equals its first part and is
  // simply not linked.
  const fs::path first = *leftOut.begin();
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.path().filename() != first)
      fs::create_symlink(entry.path(), to / entry.path().filename());
    else if (leftOut != first)
      LinkAllBut(entry.path(), to / first, leftOut.lexically_relative(first));
  }
}

}  // namespace

void ProgramDirectory::RemoveDataFile(const std::string& name) const {
  const fs::path data = m_path + "/data5";
  // The link must go first, because create_directory accepts a link to a folder and the work would
  // then land in the build's own data5. This works once per directory: a second call finds a
  // filled folder, and remove throws.
  fs::remove(data);
  LinkAllBut(BuildProgramDirectory() + "/data5", data, name);
}

std::vector<uint8_t> ProgramDirectory::Read(const std::string& relative) const {
  std::ifstream in(File(relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ProgramDirectory::Exists(const std::string& relative) const { return fs::exists(File(relative)); }

void ProgramDirectory::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
  fs::create_directories(fs::path(File(relative)).parent_path());
  std::ofstream out(File(relative), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ProgramDirectory::SkipFirstUseHelp() const {
  Write("options5.dta", test_support::OptionsFile({0, 0, 0, 0}));
}

void ProgramDirectory::RemoveSong() const { fs::remove(File("Gumleaf5.mid")); }

ProgramRun::ProgramRun(const std::function<void()>& becomeProgram) { Start(becomeProgram); }

ProgramRun::ProgramRun(const test_support::Display& display, const ProgramDirectory& directory,
                       std::vector<std::string> environment, std::string runtimeDirectory,
                       std::vector<std::string> arguments, std::optional<uid_t> asUser,
                       const std::string& errorsTo)
    : m_ownRuntime{runtimeDirectory.empty() ? MakeRuntimeDirectory() : std::string{}} {
  const std::string runtime = runtimeDirectory.empty() ? m_ownRuntime : runtimeDirectory;
  // mkdtemp gives the folder to its maker alone, so the other user has to own it. If chown fails
  // nothing starts: Pid stays -1 and WaitForExit returns -1 at once.
  if (asUser && chown(runtime.c_str(), *asUser, *asUser) != 0) return;
  Start([&] {
    // Opened while still root: the user need not reach the build folder.
    const int program = open(ProgramPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (asUser) {
      // Groups can be changed only while still root, so setuid comes last.
      if (setgroups(0, nullptr) != 0 || setgid(*asUser) != 0 || setuid(*asUser) != 0) _exit(126);
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // the change of user cleared it
    }
    if (chdir(directory.Path().c_str()) != 0) _exit(126);
    if (!errorsTo.empty()) {
      // Opened after chdir, so a relative name lands in the program directory. The copy dup2 makes
      // doesn't inherit O_CLOEXEC and stays open across the exec.
      const int errors = open(errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (errors < 0 || dup2(errors, STDERR_FILENO) < 0) _exit(126);
    }
    test_support::ApplyEnvironment(display.Environment());
    setenv("GUMLEAF_BACKEND", "sdl", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Settings of this machine or its user never reach a test that sets none.
    setenv("GUMLEAF5_SYSTEM_CONFIG", directory.File("system.conf").c_str(), 1);
    setenv("XDG_CONFIG_HOME", directory.Path().c_str(), 1);
    // The caller's variables come last so that they can override or unset the ones above.
    test_support::ApplyEnvironment(environment);
    std::vector<char*> argv{const_cast<char*>("gumleaf5")};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    fexecve(program, argv.data(), environ);
  });
}

void ProgramRun::Start(const std::function<void()>& becomeProgram) {
  m_pid = fork();
  // The parent leaves here, also when fork fails; m_pid is then -1, which Running reports as not
  // running.
  if (m_pid != 0) return;
  // A test that dies takes its program with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  becomeProgram();
  // Reached only when the exec failed. _exit skips the exit handlers and buffered output the child
  // copied from the test process.
  _exit(127);
}

ProgramRun::~ProgramRun() {
  if (Running()) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  std::error_code ignored;
  if (!m_ownRuntime.empty()) fs::remove_all(m_ownRuntime, ignored);
}

bool ProgramRun::Running() {
  if (m_pid <= 0 || m_exitCode >= 0) return false;
  int status = 0;
  // WNOHANG gives 0 while the child lives. Once it is reaped its pid may be reused, so the stored
  // exit code keeps later calls from waiting for it or killing it again.
  if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
  // Death by a signal is told as a shell tells it: SIGKILL, 9, becomes 137.
  m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

int ProgramRun::WaitForExit(int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 10) {
    if (!Running()) return m_exitCode;
    Pause(10);
  }
  return -1;
}

void Person::Key(const std::string& keys) const { m_display.Key(keys); }

void Person::MoveTo(int x, int y) const { m_display.MovePointer(x, y); }

void Person::Click(int x, int y, int button) const {
  MoveTo(x, y);
  Pause(30);
  Press(button);
  Release(button);
}

void Person::Press(int button) const { m_display.Button(button, true); }

void Person::Release(int button) const { m_display.Button(button, false); }

Screen Person::Look() const {
  const test_support::ScratchDirectory scratch{"look"};
  const std::string file = (scratch / "screen.ppm").string();
  const bool taken = m_display.Screenshot(file);
  return taken ? ReadPpm(file) : Screen{};
}

Screen Person::WaitFor(const std::function<bool(const Screen&)>& condition, int milliseconds) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  Screen screen;
  do {
    screen = Look();
    // The condition never sees a failed screenshot, so it can read pixels without checking for an
    // empty screen.
    if (!screen.Empty() && condition(screen)) return screen;
    Pause(40);
  } while (std::chrono::steady_clock::now() < end);
  return screen;
}

Screen Person::WaitForChange(const Screen& before, int milliseconds) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  Screen previous = before;
  Screen screen;
  do {
    Pause(100);
    screen = Look();
    // previous starts out as before, so the first look can't succeed: a screen that differs from
    // one differs from both. At the time limit the last look is returned even if it is unchanged,
    // still moving or empty.
    if (!screen.Empty() && screen.pixels != before.pixels && screen.pixels == previous.pixels) return screen;
    previous = screen;
  } while (std::chrono::steady_clock::now() < end);
  return screen;
}

bool Person::Save(const std::string& path) const { return m_display.Screenshot(path); }

}  // namespace e2e
