// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a private X server, driven like a person: keys,
// clicks and drags through xdotool, screenshots read back as pixels, and the
// files it leaves in its own fresh program directory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/xvfb_display.h"

namespace e2e {

// A screenshot as 0x00RRGGBB pixels.
struct Screen {
  int width{0};
  int height{0};
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Empty() const { return pixels.empty(); }
};

// A program directory of its own: data5 and the song linked from the build,
// save5 and the options file its own.
class ProgramDirectory {
 public:
  ProgramDirectory();
  ~ProgramDirectory();
  ProgramDirectory(const ProgramDirectory&) = delete;
  ProgramDirectory& operator=(const ProgramDirectory&) = delete;

  const std::string& Path() const { return m_path; }
  std::string File(const std::string& relative) const { return m_path + "/" + relative; }
  std::vector<uint8_t> Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
  // The options file that says every first-use help has been seen.
  void SkipFirstUseHelp() const;
  // Without its song the program plays no music, only its sound effects.
  void RemoveSong() const;
  // data5 as a folder of its own holding every data file of the build but
  // one, which may lie in a language's folder ("de/b0015.dat").
  void RemoveDataFile(const std::string& name) const;

 private:
  std::string m_path;
};

class ProgramRun {
 public:
  // Starts the program in the directory, on the display, with extra
  // environment variables ("NAME=value", a bare "NAME" unsets it) and command-line arguments. Runs
  // that must see each other as instances share a runtime directory; by
  // default each has its own. A test run by root can start the program as
  // another user (`asUser`, a uid that is also taken as the group), whom file
  // modes hold as they hold a child's parent at home. Its standard error goes
  // to the file `errorsTo` when one is named.
  ProgramRun(const test_support::Display& display, const ProgramDirectory& directory,
             std::vector<std::string> environment = {}, std::string runtimeDirectory = {},
             std::vector<std::string> arguments = {}, std::optional<uid_t> asUser = std::nullopt,
             const std::string& errorsTo = {});
  // Runs `becomeProgram` in a child process; it sets the process up and execs.
  explicit ProgramRun(const std::function<void()>& becomeProgram);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The exit code once it has ended within the time, else -1.
  int WaitForExit(int milliseconds);
  bool Running();
  pid_t Pid() const { return m_pid; }

 private:
  void Start(const std::function<void()>& becomeProgram);

  std::string m_ownRuntime;  // made for this run alone, removed with it
  pid_t m_pid{-1};
  int m_exitCode{-1};
};

// The display shared by the tests of one program, with the helpers that act on it.
class Person {
 public:
  explicit Person(const test_support::Display& display) : m_display{display} {}

  void Key(const std::string& keys) const;
  void MoveTo(int x, int y) const;
  void Click(int x, int y, int button = 1) const;
  void Press(int button = 1) const;
  void Release(int button = 1) const;
  Screen Look() const;
  // Looks until the screen fulfils the condition; the last look either way.
  Screen WaitFor(const std::function<bool(const Screen&)>& condition, int milliseconds = 5000) const;
  // Looks until the screen shows something other than `before` and holds
  // still (two looks alike); the last look either way.
  Screen WaitForChange(const Screen& before, int milliseconds = 5000) const;
  bool Save(const std::string& path) const;

 private:
  const test_support::Display& m_display;
};

// A picture of the data directory the build made (24 bits, bottom-up), as
// 0x00RRGGBB pixels from the top.
struct DataImage {
  explicit DataImage(const std::string& name);  // "b0013" for data5/b0013.dat
  DataImage(const std::string& path, int);
  // A bitmap resource the build made, by its file name ("page_full.bmp").
  static DataImage Resource(const std::string& file);
  int width{0};
  int height{0};
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// How many pixels of the picture's part (x, y, w, h) the screen shows at
// (atX, atY); `ignore` is a colour left out of the count (the transparent one).
int MatchingPixels(const Screen& screen, int atX, int atY, const DataImage& picture, int x, int y, int w, int h,
                   uint32_t ignore = 0xFFFFFFFF, int* counted = nullptr);

// A fresh private runtime directory, so that runs of parallel tests never
// see each other's single-instance lock.
std::string MakeRuntimeDirectory();

std::string ProgramPath();
std::string BuildProgramDirectory();
void Pause(int milliseconds);

}  // namespace e2e
