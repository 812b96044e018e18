// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files beyond the reader's limits: the input's first two bytes say
// how often the rest is repeated, so that files of up to 256 KiB, lines far
// longer than a setting and files just under and over 64 KiB come out of
// small inputs. A file over 64 KiB never lets the album run.
#include <cstdint>
#include <string>

#include "fuzz/settings/settings_outcome.h"
#include "fuzz/support/scratch_space.h"
#include "settings/album_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchSpace scratch;
  static const std::string path = (scratch.Folder() / "gumleaf5.conf").string();
  constexpr size_t largest = 256 * 1024;
  if (size < 3) return 0;
  const size_t repeats = data[0] | static_cast<size_t>(data[1]) << 8;
  const std::string chunk(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string file;
  for (size_t i = 0; i <= repeats && file.size() + chunk.size() <= largest; ++i) file += chunk;
  if (!scratch.Write("gumleaf5.conf", reinterpret_cast<const uint8_t*>(file.data()), file.size())) return 0;
  AlbumSettings settings;
  const SettingsOutcome outcome = ReadSettings({path}, {}, settings);
  fuzz::CheckSettingsOutcome(outcome);
  if (file.size() > 64 * 1024 && outcome.run) __builtin_trap();
  return 0;
}
