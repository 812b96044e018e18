// SPDX-License-Identifier: GPL-3.0-or-later
// A screen a test shows the program on and acts on like a person: an X server
// of its own, or a compositor's output. Each kind says how the program
// reaches it (the environment), how a picture of it is taken and how the
// pointer and the keys are moved; the X default is xdotool on the display.
#pragma once

#include <string>
#include <vector>

namespace test_support {

class Display {
 public:
  virtual ~Display() = default;

  // The X display ":N" the program's X clients use; empty when there is none.
  virtual const std::string& Name() const = 0;
  // What a program started on this screen gets in its environment: "NAME=value",
  // or a bare "NAME" for a variable it must not have.
  virtual std::vector<std::string> Environment() const { return {"DISPLAY=" + Name()}; }
  // Runs a shell command with that environment; its exit status.
  int Run(const std::string& command) const;
  // What the command writes to its standard output, without the trailing blanks.
  std::string Output(const std::string& command) const;
  // What the output shows, as PNG or binary PPM by the file's extension.
  virtual bool Screenshot(const std::string& path) const;
  // The output's size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void MovePointer(int x, int y) const;
  virtual void Button(int button, bool down) const;
  // Key names as xdotool knows them ("Return", "q").
  virtual void Key(const std::string& keys) const;
};

bool ProgramInstalled(const char* name);
// Sets "NAME=value" and unsets a bare "NAME", in this process.
void ApplyEnvironment(const std::vector<std::string>& environment);

}  // namespace test_support
