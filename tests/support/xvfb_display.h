// SPDX-License-Identifier: GPL-3.0-or-later
// A private X server for tests that need a display: started on a free display
// number, made the DISPLAY of this process, stopped with the object.
#pragma once

#include <memory>
#include <string>

namespace test_support {

class XvfbDisplay {
 public:
  // Null when Xvfb is not installed or does not come up (tests then skip).
  static std::unique_ptr<XvfbDisplay> Start(int width = 1024, int height = 768);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  const std::string& Name() const { return m_name; }  // ":N"
  // Runs a shell command with DISPLAY set to this server; its exit status.
  int Run(const std::string& command) const;
  // Writes the whole screen as PNG.
  bool Screenshot(const std::string& path) const;

 private:
  XvfbDisplay(int pid, std::string name) : m_pid{pid}, m_name{std::move(name)} {}
  int m_pid;
  std::string m_name;
};

bool ProgramInstalled(const char* name);

}  // namespace test_support
