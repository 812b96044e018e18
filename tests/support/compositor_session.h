// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland desktop of a test's own: mutter 43 or GNOME Shell 43 headless
// with a virtual monitor, or weston 10 nested on a private Xvfb, each with
// Xwayland, in a private runtime folder (and, for mutter and GNOME Shell, a
// private session bus with PipeWire), on display numbers and sockets free at the time. X programs reach
// it through Name() and XAUTHORITY, Wayland ones through WAYLAND_DISPLAY (an
// absolute path, so that they may keep a runtime folder of their own). The
// person's pointer and keys go through the compositor, and pictures are what
// its output shows: mutter's (and GNOME Shell's) RemoteDesktop and ScreenCast interfaces, or the
// outer X server that weston draws into and takes its input from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/display.h"
#include "tests/support/xvfb_display.h"

namespace test_support {

enum class Compositor { Mutter, GnomeShell, Weston };

class CompositorSession : public Display {
 public:
  // Null when the compositor is not installed or does not come up; `why` says which.
  static std::unique_ptr<CompositorSession> Start(Compositor compositor, int width, int height, std::string* why);
  ~CompositorSession() override;
  CompositorSession(const CompositorSession&) = delete;
  CompositorSession& operator=(const CompositorSession&) = delete;

  const std::string& Name() const override { return m_xDisplay; }
  std::vector<std::string> Environment() const override;
  // For a program that is to use the compositor's Wayland socket only.
  std::vector<std::string> WaylandOnlyEnvironment() const;
  bool Screenshot(const std::string& path) const override;
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  void MovePointer(int x, int y) const override;
  void Button(int button, bool down) const override;
  void Key(const std::string& keys) const override;

  // Where the compositor writes its log, for a failing test to name.
  std::string Log() const { return m_folder + "/compositor.log"; }

 private:
  class RemoteDesktop;

  CompositorSession(Compositor compositor, int width, int height);
  // Mutter, bare or as GNOME Shell.
  bool StartMutter(std::string* why);
  bool StartWeston(std::string* why);
  // Waits for the compositor's log to name its Xwayland display after `marker`.
  bool AwaitXwayland(const std::string& marker, std::string* why);

  Compositor m_compositor;
  int m_width;
  int m_height;
  std::string m_folder;   // logs and the runtime folder, removed at the end
  std::string m_runtime;  // XDG_RUNTIME_DIR of the compositor
  std::string m_wayland;  // the socket's absolute path
  std::string m_xDisplay;
  std::string m_xAuthority;
  std::string m_bus;
  // Stopped in the reverse order of starting.
  std::unique_ptr<XvfbDisplay> m_outer;  // weston's
  std::vector<std::unique_ptr<ChildProcess>> m_processes;
  std::unique_ptr<RemoteDesktop> m_remote;  // mutter's
};

}  // namespace test_support
