// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/compositor_session.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/scratch_directory.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// Brings up a private compositor, waits until its Xwayland display is known, and then turns
// pointer, key and picture calls into requests to it. Start checks for the needed programs, and
// StartWeston or StartMutter launches the processes in dependency order, filling in the display
// name, authority file and bus address that Environment later hands to clients. From then on
// Weston is driven through the outer X server in m_outer, and the other two through the line
// protocol of m_remote. Start returns null unless that driver was set up, so the input and picture
// methods use it without a check.
void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The keysyms of the key names the tests use, as xdotool spells them.
unsigned Keysym(const std::string& name) {
  // The modifiers are the left-hand keys: 0xffe9 is Alt_L, 0xffe3 Control_L, 0xffe1 Shift_L and
  // 0xffeb Super_L.
  static const std::map<std::string, unsigned> named{
      {"Return", 0xff0d}, {"Escape", 0xff1b}, {"Tab", 0xff09},  {"space", 0x20},   {"Prior", 0xff55},
      {"Next", 0xff56},   {"Left", 0xff51},   {"Up", 0xff52},   {"Right", 0xff53}, {"Down", 0xff54},
      {"F4", 0xffc1},     {"alt", 0xffe9},    {"ctrl", 0xffe3}, {"shift", 0xffe1}, {"super", 0xffeb}};
  const auto found = named.find(name);
  if (found != named.end()) return found->second;
  // A printable ASCII character has its own code as its keysym, so "q" gives 0x71. An empty name
  // or an unlisted longer one gives 0.
  return name.size() == 1 ? static_cast<unsigned char>(name[0]) : 0;
}

}  // namespace

// The helper script that speaks mutter's RemoteDesktop and ScreenCast
// interfaces, one command a line, each answered before the next.
class CompositorSession::RemoteDesktop {
 public:
  // Gives the helper one pipe as input and one as output, then blocks for up to about 15 seconds
  // for its first line. Unless that line is "ok", m_ready stays false and Do refuses commands.
  RemoteDesktop(const std::vector<std::string>& environment, const std::string& log) {
    int toHelper[2];
    int fromHelper[2];
    // O_CLOEXEC keeps these ends out of the shells that Display::Run starts, which close no
    // descriptors themselves. The copies that dup2 makes for the helper lose the flag and survive
    // its exec.
    if (pipe2(toHelper, O_CLOEXEC) != 0 || pipe2(fromHelper, O_CLOEXEC) != 0) return;
    m_process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", GUMLEAF_TEST_SUPPORT_DIR "/mutter_remote.py"}, environment, log,
        -1, toHelper[0], fromHelper[1]);
    // The helper's ends must be closed here: while this process held a write end of fromHelper,
    // the read in Answer could never see end of file after the helper had gone.
    close(toHelper[0]);
    close(fromHelper[1]);
    m_to = toHelper[1];
    m_from = fromHelper[0];
    m_ready = Answer(15000) == "ok";
  }
  // m_process is destroyed after this body, so the helper's input is already closed when
  // ChildProcess signals it.
  ~RemoteDesktop() {
    if (m_to >= 0) close(m_to);  // its end of input ends the helper
    if (m_from >= 0) close(m_from);
  }
  RemoteDesktop(const RemoteDesktop&) = delete;
  RemoteDesktop& operator=(const RemoteDesktop&) = delete;

  bool Ready() const { return m_ready; }

  // False means the helper is not ready, the write failed or was short, or the reply was not "ok".
  // A bad reply also goes to stderr, since the input methods drop the result.
  bool Do(const std::string& command) {
    if (!m_ready) return false;
    const std::string line = command + "\n";
    if (write(m_to, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
    const std::string answer = Answer(15000);
    if (answer != "ok") std::fprintf(stderr, "mutter remote: %s: %s\n", command.c_str(), answer.c_str());
    return answer == "ok";
  }

 private:
  // Reads byte by byte, so nothing after the newline is taken from the next answer. Polling in
  // steps of 100 ms lets the loop check its deadline while the helper is silent. A timeout or end
  // of file gives text starting with "error:", which cannot be mistaken for "ok".
  std::string Answer(int milliseconds) {
    std::string line;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
         std::chrono::steady_clock::now() < end;) {
      pollfd ready{m_from, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char c;
      if (read(m_from, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return "error: no answer (" + line + ")";
  }

  std::unique_ptr<ChildProcess> m_process;
  int m_to{-1};
  int m_from{-1};
  // Settled by the helper's first line; a command that fails later does not clear it.
  bool m_ready{false};
};

// Makes the folders and names the socket, but starts no process. Members are initialised in the
// order the class declares them, so m_folder must stay declared before m_runtime, which is built
// from it.
CompositorSession::CompositorSession(Compositor compositor, int width, int height)
    : m_compositor{compositor},
      m_width{width},
      m_height{height},
      m_folder{MakeScratchFolder("compositor").string()},
      m_runtime{m_folder + "/runtime"} {
  fs::create_directory(m_runtime);
  // The XDG rules for a runtime directory ask for access by its owner alone.
  fs::permissions(m_runtime, fs::perms::owner_all);
  m_wayland = m_runtime + "/wayland-test";
}

// Clients go before what they depend on: the helper, then for mutter the compositor, wireplumber,
// pipewire and the bus, and for Weston the compositor before its outer X server. The explicit
// pop_back is needed because a vector does not promise to destroy its elements from last to first.
CompositorSession::~CompositorSession() {
  m_remote.reset();
  while (!m_processes.empty()) m_processes.pop_back();
  m_outer.reset();
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  // GUMLEAF_KEEP_E2E, set to any value, leaves the folder and its logs in place.
  if (!std::getenv("GUMLEAF_KEEP_E2E")) fs::remove_all(m_folder, ignored);
}

// `why` must not be null: the failure paths write to it unchecked, and a success leaves it alone.
std::unique_ptr<CompositorSession> CompositorSession::Start(Compositor compositor, int width, int height,
                                                             std::string* why) {
  const bool weston = compositor == Compositor::Weston;
  const char* program = weston ? "weston" : compositor == Compositor::Mutter ? "mutter" : "gnome-shell";
  for (const char* needed : {program, "Xwayland", weston ? "Xvfb" : "pipewire"}) {
    // The first missing program ends the attempt, before a folder is made or a process started.
    if (!ProgramInstalled(needed)) {
      *why = std::string(needed) + " is not installed";
      return nullptr;
    }
  }
  std::unique_ptr<CompositorSession> session{new CompositorSession(compositor, width, height)};
  const bool started = weston ? session->StartWeston(why) : session->StartMutter(why);
  // On failure the session is destroyed here, which stops whatever had already started and removes
  // its folder.
  return started ? std::move(session) : nullptr;
}

std::vector<std::string> CompositorSession::Environment() const {
  std::vector<std::string> environment{"DISPLAY=" + m_xDisplay, "WAYLAND_DISPLAY=" + m_wayland};
  // Weston sets no authority file, so its clients get the bare name, which unsets an XAUTHORITY
  // inherited from the desktop the tests run on.
  environment.push_back(m_xAuthority.empty() ? "XAUTHORITY" : "XAUTHORITY=" + m_xAuthority);
  if (!m_bus.empty()) environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_bus);
  return environment;
}

// Without DISPLAY a program cannot fall back to Xwayland unnoticed.
std::vector<std::string> CompositorSession::WaylandOnlyEnvironment() const {
  return {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY=" + m_wayland, "SDL_VIDEODRIVER=wayland"};
}

// Searches the log every 100 ms, for about 20 seconds at most. With the marker "Using public X11
// display", a log line ending in "display :1" sets m_xDisplay to ":1". The marker becomes part of
// a regular expression unescaped, so it must hold no special characters.
bool CompositorSession::AwaitXwayland(const std::string& marker, std::string* why) {
  const std::regex named{marker + " :([0-9]+)"};
  for (int waited = 0; waited < 20000; waited += 100) {
    std::smatch found;
    const std::string log = Contents(Log());
    if (std::regex_search(log, found, named)) {
      m_xDisplay = ":" + found[1].str();
      return true;
    }
    // The compositor must be the last process pushed, since this is the one watched; once it has
    // ended there is no point in waiting on.
    if (!m_processes.back()->Running()) break;
    Pause(100);
  }
  *why = "the compositor named no Xwayland display; see " + Log();
  return false;
}

bool CompositorSession::StartMutter(std::string* why) {
  // Nothing of this machine's or this user's desktop settings comes in, nothing
  // goes out. The shell shows no banners: started as root without a display
  // manager it would tell of both over whatever is on the screen.
  fs::create_directories(m_folder + "/config/glib-2.0/settings");
  // The temporary stream is closed at the end of this statement, so the settings are on disk
  // before any process starts.
  std::ofstream{m_folder + "/config/glib-2.0/settings/keyfile"} << "[org/gnome/desktop/notifications]\n"
                                                                     "show-banners=false\n";
  const std::vector<std::string> base{"XDG_RUNTIME_DIR=" + m_runtime,
                                      "XDG_CONFIG_HOME=" + m_folder + "/config",
                                      "XDG_DATA_HOME=" + m_folder + "/data",
                                      "XDG_STATE_HOME=" + m_folder + "/state",
                                      "XDG_CACHE_HOME=" + m_folder + "/cache",
                                      "GSETTINGS_BACKEND=keyfile",
                                      "DISPLAY",
                                      "WAYLAND_DISPLAY"};
  const std::string busSocket = m_runtime + "/bus";
  m_bus = "unix:path=" + busSocket;
  m_processes.push_back(std::make_unique<ChildProcess>(
      std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nosyslog", "--address=" + m_bus}, base,
      m_folder + "/bus.log"));
  // The daemon creates the socket itself, so its appearance shows that later processes have
  // something to connect to.
  for (int waited = 0; waited < 5000 && !fs::exists(busSocket); waited += 20) Pause(20);
  if (!fs::exists(busSocket)) {
    *why = "the session bus did not start";
    return false;
  }
  std::vector<std::string> session = base;
  session.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_bus);
  const bool shell = m_compositor == Compositor::GnomeShell;
  // No logind here: the shell's questions to the system bus go to the private one.
  session.push_back(shell ? "DBUS_SYSTEM_BUS_ADDRESS=" + m_bus : "DBUS_SYSTEM_BUS_ADDRESS");
  m_processes.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{"pipewire"}, session,
                                                       m_folder + "/pipewire.log"));
  // "pipewire-0" is PipeWire's default socket name. A timeout is not an error at this point; the
  // start goes on.
  for (int waited = 0; waited < 5000 && !fs::exists(m_runtime + "/pipewire-0"); waited += 20) Pause(20);
  m_processes.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{"wireplumber"}, session,
                                                       m_folder + "/wireplumber.log"));
  m_processes.push_back(std::make_unique<ChildProcess>(
      std::vector<std::string>{shell ? "gnome-shell" : "mutter", "--wayland", "--headless", "--virtual-monitor", std::to_string(m_width) + "x" + std::to_string(m_height),
                               "--wayland-display=" + m_wayland},
      session, Log()));
  if (!AwaitXwayland("Using public X11 display", why)) return false;
  // The file name ends in a varying suffix, so it is found by its prefix; rfind from position 0
  // matches at the start of the name only.
  for (const auto& entry : fs::directory_iterator(m_runtime))
    if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0) m_xAuthority = entry.path();
  if (m_xAuthority.empty()) {
    *why = "mutter wrote no Xwayland authority file";
    return false;
  }
  // The helper gets `session`, not `base`, because it reaches mutter's interfaces over the private
  // bus.
  m_remote = std::make_unique<RemoteDesktop>(session, m_folder + "/remote.log");
  if (!m_remote->Ready()) {
    *why = "mutter's RemoteDesktop and ScreenCast did not answer; see " + m_folder + "/remote.log";
    return false;
  }
  // The shell starts in its overview, which Escape closes.
  if (shell) {
    Key("Escape");
    Pause(500);
  }
  return true;
}

bool CompositorSession::StartWeston(std::string* why) {
  // A margin round weston's window, for the outer pointer to enter it from.
  m_outer = XvfbDisplay::Start(m_width + 20, m_height + 20);
  if (!m_outer) {
    *why = "the outer Xvfb did not start";
    return false;
  }
  // DISPLAY points Weston at the outer server, where its output is a window. An idle time of 0
  // keeps it from blanking the screen during a long test.
  m_processes.push_back(std::make_unique<ChildProcess>(
      std::vector<std::string>{"weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--xwayland",
                               "--idle-time=0", "--width=" + std::to_string(m_width),
                               "--height=" + std::to_string(m_height), "--socket=" + m_wayland},
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + m_runtime, "DISPLAY=" + m_outer->Name(), "WAYLAND_DISPLAY",
                               "XDG_CONFIG_HOME=" + m_folder + "/config"},
      Log()));
  if (!AwaitXwayland("xserver listening on display", why)) return false;
  // Weston follows the outer pointer only once it has come in over its window's edge.
  m_outer->MovePointer(m_width + 10, m_height + 10);
  // For an 800 x 600 session the first move ends at (810, 610), in the margin of the 820 x 620
  // outer screen, and the second at (400, 300), well inside the window.
  Pause(50);
  m_outer->MovePointer(m_width / 2, m_height / 2);
  return true;
}

// For Weston the crop cuts off the outer screen's margin, and +repage drops the offset the crop
// would leave in the picture.
bool CompositorSession::Screenshot(const std::string& path) const {
  if (m_compositor == Compositor::Weston)
    return m_outer->Run("import -window root -crop " + std::to_string(m_width) + "x" + std::to_string(m_height) +
                        "+0+0 +repage -depth 8 '" + path + "' >/dev/null 2>&1") == 0;
  if (fs::path(path).extension() == ".ppm") return m_remote->Do("shot " + path);
  const std::string frame = m_folder + "/frame.ppm";
  // The conversion runs only after a successful shot, so a frame.ppm left by an earlier call is
  // never passed off as the new picture.
  return m_remote->Do("shot " + frame) && std::system(("convert '" + frame + "' '" + path + "'").c_str()) == 0;
}

// Weston needs no offset: its window is taken to sit at the outer screen's origin, as in
// Screenshot's +0+0 crop.
void CompositorSession::MovePointer(int x, int y) const {
  if (m_compositor == Compositor::Weston) return m_outer->MovePointer(x, y);
  m_remote->Do("move " + std::to_string(x) + " " + std::to_string(y));
}

void CompositorSession::Button(int button, bool down) const {
  if (m_compositor == Compositor::Weston) return m_outer->Button(button, down);
  m_remote->Do("button " + std::to_string(button) + (down ? " down" : " up"));
}

void CompositorSession::Key(const std::string& keys) const {
  if (m_compositor == Compositor::Weston) return m_outer->Key(keys);
  // Each word a key or a chord ("alt+F4"): pressed in order, let go in reverse.
  std::istringstream words{keys};
  for (std::string chord; words >> chord;) {
    // "alt+F4" becomes {0xffe9, 0xffc1} and is sent as 65513 down, 65473 down, 65473 up, 65513 up.
    std::vector<unsigned> held;
    std::istringstream parts{chord};
    for (std::string part; std::getline(parts, part, '+');) held.push_back(Keysym(part));
    for (unsigned keysym : held) m_remote->Do("key " + std::to_string(keysym) + " down");
    Pause(30);
    for (auto it = held.rbegin(); it != held.rend(); ++it) m_remote->Do("key " + std::to_string(*it) + " up");
  }
}

}  // namespace test_support
