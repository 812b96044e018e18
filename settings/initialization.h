// SPDX-License-Identifier: GPL-3.0-or-later
// The options file: which of the four first-use help dialogs are still to be
// shown. It lies in the program directory and is rewritten whole each time a
// flag is cleared.
#pragma once

#include <cstdint>
#include <string>

#include "pages/serializable.h"

// Non-zero: the help dialog is still to be shown. The program stores only 1
// or 0, but any non-zero value read from the file counts as "show".
extern int32_t ShowFlipHelp;
extern int32_t ShowRemoveHelp;
extern int32_t ShowNewStickerHelp;
extern int32_t ShowMoveHelp;

// Reads and writes the process-wide flags above; it holds no data itself.
class CInitialization : public CSerializable {
 public:
  // A bare object, only for SaveOptions.
  CInitialization() = default;
  // Sets all flags to 1, fixes the options path below the directory and loads it.
  explicit CInitialization(const std::string& directory);

  // 32 bytes: the counted magic text, the version and the four flags.
  void Serialize(CBinaryOutFile& out) override;
  // Throws when the text or the version is wrong; each flag is stored as soon
  // as it is read, so a short file keeps the flags before its end.
  void DeSerialize(CBinaryInFile& in) override;
  virtual ~CInitialization() = default;
  // Failures are ignored: the flags in memory stay as they are.
  virtual void SaveOptions();
  // A file that can't be read, for whatever reason, is written afresh.
  virtual void LoadOptions();
};
