// SPDX-License-Identifier: GPL-3.0-or-later
// A private X server for tests that need a display: started on a free display
// number, made the DISPLAY of this process, stopped with the object.
#pragma once

#include <memory>
#include <string>

#include "tests/support/display.h"

namespace test_support {

class XvfbDisplay : public Display {
 public:
  // Null when Xvfb is not installed or does not come up (tests then skip).
  static std::unique_ptr<XvfbDisplay> Start(int width = 1024, int height = 768);
  ~XvfbDisplay() override;
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  const std::string& Name() const override { return m_name; }  // ":N"
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }

 private:
  XvfbDisplay(int pid, std::string name, int width, int height)
      : m_pid{pid}, m_name{std::move(name)}, m_width{width}, m_height{height} {}
  int m_pid;
  std::string m_name;
  int m_width;
  int m_height;
};

}  // namespace test_support
