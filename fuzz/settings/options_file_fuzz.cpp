// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes as the options file, loaded as at window creation: whatever
// the file held, the flags loaded from it must read back the same from the
// file as it stands afterwards (kept, or written afresh).
#include <cstdint>
#include <string>

#include "fuzz/support/scratch_space.h"
#include "settings/initialization.h"

namespace {

struct Flags {
  int32_t flip, remove, newSticker, move;
  bool operator==(const Flags&) const = default;
};

Flags Loaded(const std::string& directory) {
  CInitialization options{directory};
  return {ShowFlipHelp, ShowRemoveHelp, ShowNewStickerHelp, ShowMoveHelp};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchSpace scratch;
  static const std::string directory = scratch.Folder().string();
  if (!scratch.Write("options5.dta", data, size)) return 0;
  const Flags first = Loaded(directory);
  if (Loaded(directory) != first) __builtin_trap();
  return 0;
}
