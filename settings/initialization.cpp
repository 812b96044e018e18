// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/initialization.h"

#include "pages/binary_in_file.h"
#include "pages/binary_out_file.h"
#include "pages/replacement_file.h"
#include "platform/win32.h"
#include "settings/log.h"

// Keeps the help flags in memory and in step with the options file. The constructor that takes a
// directory sets the path, which all later objects share, and then loads; a bare object can save
// only after that. A load that fails ends in a save, so the file is made from whatever the flags
// hold by then.
int32_t ShowFlipHelp = 1;
int32_t ShowRemoveHelp = 1;
int32_t ShowNewStickerHelp = 1;
int32_t ShowMoveHelp = 1;

namespace {

std::string optionsPath;
const std::string magicText = "STKROPTN";
constexpr int32_t formatVersion = 0x500;

}  // namespace

CInitialization::CInitialization(const std::string& directory) {
  ShowFlipHelp = ShowRemoveHelp = ShowNewStickerHelp = ShowMoveHelp = 1;
  optionsPath = directory + "\\options5.dta";
  LoadOptions();
}

void CInitialization::Serialize(CBinaryOutFile& out) {
  out.WriteString(magicText);
  out.WriteInt(formatVersion);
  out.WriteInt(ShowFlipHelp);
  out.WriteInt(ShowRemoveHelp);
  out.WriteInt(ShowNewStickerHelp);
  out.WriteInt(ShowMoveHelp);
}

void CInitialization::DeSerialize(CBinaryInFile& in) {
  if (in.ReadString() != magicText) {
    WriteLog("CInitialization::DeSerialize: file text is wrong");
    throw "wrong options file";
  }
  if (in.ReadInt() != formatVersion) {
    WriteLog("CInitialization::DeSerialize: file version number is wrong");
    throw "wrong options file";
  }
  // The values carry no names in the file, so this order must match the one in Serialize.
  ShowFlipHelp = in.ReadInt();
  ShowRemoveHelp = in.ReadInt();
  ShowNewStickerHelp = in.ReadInt();
  ShowMoveHelp = in.ReadInt();
}

void CInitialization::SaveOptions() {
  if (optionsPath.empty()) return;  // no directory yet: there is no file to write
  // A file that can't be written keeps its old content, as it would without
  // the rename.
  DWORD attributes = GetFileAttributesA(optionsPath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return;
  CReplacementFile file{optionsPath};
  if (!file.Stream()) return;
  try {
    Serialize(*file.Stream());
    // Reached only when every write went through; an exception in Serialize skips it.
    file.Commit();
  } catch (...) {
  }
}

void CInitialization::LoadOptions() {
  try {
    CBinaryInFile in{optionsPath};
    DeSerialize(in);
    in.close();
  } catch (...) {
    // Flags read before the failure are kept: a file that ends after a first flag of 0 is written
    // back as 0, 1, 1, 1, the ones coming from the constructor.
    SaveOptions();
  }
}
