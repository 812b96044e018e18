// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/xorg_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/scratch_directory.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// Runs a real X server on the dummy video driver for as long as the object lives. Start gives up
// early when a needed program or the driver is absent; otherwise it writes a configuration into a
// scratch folder, launches Xorg on it and waits at a pipe until the server announces its display
// number, which becomes the name. Mode asks that server through xrandr, and the destructor stops
// it.
constexpr const char* kDummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

// The wanted size leads the Modes line and is not repeated: 1280x1024 gives "1280x1024"
// "1920x1080" "1024x768". Each of the three sizes has its Modeline below, and Virtual is as large
// as the biggest of them.
void WriteConfiguration(const std::string& path, int width, int height) {
  const std::string first = std::to_string(width) + "x" + std::to_string(height);
  std::string modes = "\"" + first + "\"";
  for (const char* mode : {"1920x1080", "1280x1024", "1024x768"})
    if (first != mode) modes += std::string(" \"") + mode + "\"";
  std::ofstream out(path);
  out << "Section \"ServerFlags\"\n"
         "  Option \"AutoAddDevices\" \"false\"\n"
         "  Option \"AutoAddGPU\" \"false\"\n"
         "  Option \"DontVTSwitch\" \"true\"\n"
         "EndSection\n"
         "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n  VideoRam 64000\nEndSection\n"
         "Section \"Monitor\"\n"
         "  Identifier \"monitor\"\n"
         "  HorizSync 5.0-1000.0\n"
         "  VertRefresh 5.0-200.0\n"
         "  Modeline \"1920x1080\" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync\n"
         "  Modeline \"1280x1024\" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync\n"
         "  Modeline \"1024x768\" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync\n"
         "EndSection\n"
         "Section \"Screen\"\n"
         "  Identifier \"screen\"\n  Device \"dummy\"\n  Monitor \"monitor\"\n  DefaultDepth 24\n"
         "  SubSection \"Display\"\n    Depth 24\n    Modes "
      << modes << "\n    Virtual 1920 1080\n  EndSubSection\nEndSection\n";
}

}  // namespace

std::unique_ptr<XorgDisplay> XorgDisplay::Start(int width, int height, std::string* why) {
  if (!ProgramInstalled("Xorg") || !fs::exists(kDummyDriver) || !ProgramInstalled("xrandr")) {
    *why = "needs Xorg, its dummy video driver and xrandr";
    return nullptr;
  }
  std::unique_ptr<XorgDisplay> display{new XorgDisplay(MakeScratchFolder("xorg").string(), width, height)};
  const std::string configuration = display->m_folder + "/xorg.conf";
  WriteConfiguration(configuration, width, height);
  fs::create_directory(display->m_folder + "/xorg.conf.d");
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return nullptr;
  // The write end is handed over without close-on-exec; Xorg writes its number there once it listens.
  const int announce = fcntl(ready[1], F_DUPFD, 10);
  close(ready[1]);
  const std::string log = display->m_folder + "/Xorg.log";
  display->m_server = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xorg", "-displayfd", std::to_string(announce), "-noreset", "-nolisten", "tcp",
                               "-config", configuration, "-configdir", display->m_folder + "/xorg.conf.d",
                               "-logfile", log, "-novtswitch", "-sharevts"},
      std::vector<std::string>{}, display->m_folder + "/Xorg.out", announce);
  // With this copy closed the write end is left to the server, so one that dies early ends the
  // read loop at once instead of using up the timeout, which is 15 seconds for each byte.
  close(announce);
  std::string number;
  pollfd readable{ready[0], POLLIN, 0};
  char c;
  while (poll(&readable, 1, 15000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) {
    *why = "Xorg did not start; see " + log;
    return nullptr;
  }
  display->m_name = ":" + number;
  return display;
}

XorgDisplay::~XorgDisplay() {
  // Members are destroyed only after this body, so without the reset the folder would be removed
  // under a server still writing its log there.
  m_server.reset();
  std::error_code ignored;
  if (!std::getenv("GUMLEAF_KEEP_E2E")) fs::remove_all(m_folder, ignored);
}

// From a line such as "   1920x1080     60.00*+" it returns "1920x1080". The pattern needs the
// indentation of a mode line and a star right after the first rate.
std::string XorgDisplay::Mode() const {
  const std::string file = m_folder + "/xrandr.txt";
  if (Run("xrandr --current >'" + file + "' 2>&1") != 0) return {};
  // The mode line that carries the star of the current mode.
  const std::regex current{R"(\n\s+([0-9]+x[0-9]+)\s+[0-9.]+\*)"};
  std::smatch found;
  const std::string text = Contents(file);
  return std::regex_search(text, found, current) ? found[1].str() : std::string{};
}

}  // namespace test_support
