// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes as a parent's settings file, and split at zero bytes as the
// command line: either the album runs, or it ends with the help, the version
// or one error naming the program.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/scratch_space.h"
#include "settings/album_settings.h"

namespace {

void Check(const SettingsOutcome& outcome) {
  const bool answered = !outcome.run && outcome.exitCode == 0 && !outcome.output.empty() && outcome.error.empty();
  const bool refused = !outcome.run && outcome.exitCode == 2 && outcome.error.starts_with("gumleaf5: ");
  const bool runs = outcome.run && outcome.exitCode == 0 && outcome.output.empty() && outcome.error.empty();
  if (!answered && !refused && !runs) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchSpace scratch;
  static const std::string path = (scratch.Folder() / "gumleaf5.conf").string();
  if (!scratch.Write("gumleaf5.conf", data, size)) return 0;
  AlbumSettings fromFile;
  Check(ReadSettings({path}, {}, fromFile));

  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i])
      arguments.back() += static_cast<char>(data[i]);
    else
      arguments.emplace_back();
  }
  AlbumSettings fromCommandLine;
  Check(ReadSettings({}, arguments, fromCommandLine));
  return 0;
}
