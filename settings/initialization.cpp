#include "settings/initialization.h"

#include <cstdio>

#include "pages/binary_in_file.h"
#include "pages/binary_out_file.h"
#include "platform/win32.h"
#include "settings/log.h"

int32_t ShowFlipHelp = 1;
int32_t ShowRemoveHelp = 1;
int32_t ShowNewStickerHelp = 1;
int32_t ShowMoveHelp = 1;

namespace {

std::string optionsPath;
const std::string magicText = "STKROPTN";
constexpr int32_t formatVersion = 0x500;

// The new content is written here first and renamed over the options file,
// so that a crash in the middle never leaves half a file behind.
std::string PartialPath() { return optionsPath + ".new"; }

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
  const std::string partial = PartialPath();
  bool created = false;
  try {
    CBinaryOutFile out{partial};
    created = true;
    Serialize(out);
    out.close();
    if (out.fail()) throw "file write failed";
    if (std::rename(ToHostPath(partial).c_str(), ToHostPath(optionsPath).c_str()) != 0) throw "file write failed";
  } catch (...) {
    if (created) std::remove(ToHostPath(partial).c_str());
  }
}

void CInitialization::LoadOptions() {
  try {
    CBinaryInFile in{optionsPath};
    DeSerialize(in);
    in.close();
  } catch (...) {
    SaveOptions();
  }
}
