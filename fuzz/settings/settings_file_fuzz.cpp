// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes as a parent's settings file, and split at zero bytes as the
// command line.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/scratch_space.h"
#include "fuzz/settings/settings_outcome.h"
#include "settings/album_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchSpace scratch;
  static const std::string path = (scratch.Folder() / "gumleaf5.conf").string();
  if (!scratch.Write("gumleaf5.conf", data, size)) return 0;
  AlbumSettings fromFile;
  fuzz::CheckSettingsOutcome(ReadSettings({path}, {}, fromFile));

  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i])
      arguments.back() += static_cast<char>(data[i]);
    else
      arguments.emplace_back();
  }
  AlbumSettings fromCommandLine;
  fuzz::CheckSettingsOutcome(ReadSettings({}, arguments, fromCommandLine));
  return 0;
}
