// SPDX-License-Identifier: GPL-3.0-or-later
// The process entry: reads a parent's settings, then runs a parent's page
// command, or hands over to WinMain as Windows would, with the window showing
// normally.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/page_commands.h"
#include "app/win_main.h"
#include "settings/album_settings.h"

namespace {

// The program's own module, at the base where Windows loads an executable;
// the layer finds the embedded resources through any instance but null.
const HINSTANCE ProgramInstance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00400000));

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails (EFBIG) as on a full disk, and
  // the page is kept, instead of the signal ending the album.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const SettingsOutcome settings = ReadSettings(SettingsFilePaths(), arguments, albumSettings);
  std::fputs(settings.output.c_str(), stdout);
  std::fputs(settings.error.c_str(), stderr);
  if (!settings.run) return settings.exitCode;
  if (settings.pageCommand.kind != PageCommand::Kind::None) return RunPageCommand(settings.pageCommand);
  return WinMain(ProgramInstance, nullptr, nullptr, SW_SHOWNORMAL);
}
