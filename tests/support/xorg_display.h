// SPDX-License-Identifier: GPL-3.0-or-later
// A real X server with RandR for tests of what a program does to the
// screen's mode: Xorg with the dummy video driver, no input devices (XTEST
// drives it), modes 1920x1080, 1280x1024 and 1024x768, on a free display
// number, with its configuration and log in a folder of its own.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/display.h"

namespace test_support {

class XorgDisplay : public Display {
 public:
  // Null when Xorg or its dummy driver is missing or the server does not come up; `why` says which.
  static std::unique_ptr<XorgDisplay> Start(int width, int height, std::string* why);
  ~XorgDisplay() override;
  XorgDisplay(const XorgDisplay&) = delete;
  XorgDisplay& operator=(const XorgDisplay&) = delete;

  const std::string& Name() const override { return m_name; }
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  // The output's current mode as RandR reports it ("1920x1080"); empty when it can't be read.
  std::string Mode() const;

 private:
  XorgDisplay(std::string folder, int width, int height) : m_folder{std::move(folder)}, m_width{width}, m_height{height} {}

  std::string m_folder;
  int m_width;
  int m_height;
  std::string m_name;
  std::unique_ptr<ChildProcess> m_server;
};

}  // namespace test_support
