// SPDX-License-Identifier: GPL-3.0-or-later
// The page save file: "GUMLEAF5" as a counted string, the version 1280, then
// one 20-byte record per sticker (number, x, y, depth, flip), bottom-most
// first, to the end of the file.
#include <cerrno>
#include <memory>
#include <string_view>

#include "pages/anim_doc.h"
#include "pages/binary_in_file.h"
#include "pages/binary_out_file.h"
#include "pages/replacement_file.h"
#include "pages/sprite.h"
#include "settings/log.h"

namespace {

const char* const SaveFileMagic = "GUMLEAF5";
constexpr int32_t SaveFileVersion = 1280;

// Wherever the child drops a sticker, the pointer lies on the 1024 x 768
// screen at the sticker's centre, so its corner is within that much of the
// page's corner. A record outside that is damaged: it is dropped, as its sums
// with the picture's size could overflow.
constexpr int32_t FarthestCornerX = 1024;
constexpr int32_t FarthestCornerY = 768;

bool PlaceableOnPage(int32_t x, int32_t y) {
  return -FarthestCornerX <= x && x <= FarthestCornerX && -FarthestCornerY <= y && y <= FarthestCornerY;
}

bool IsReadFailure(std::string_view text) { return text == "file read failed"; }

}  // namespace

int CAnimDoc::WriteSaveFile(const std::string& path, const std::function<void(CBinaryOutFile&)>& writeStickers) {
  CReplacementFile file{path};
  if (CBinaryOutFile* out = file.Stream()) {
    try {
      out->WriteString(SaveFileMagic);
      out->WriteInt(SaveFileVersion);
      writeStickers(*out);
      if (file.Commit()) return 1;
    } catch (const char*) {
      file.Fail(errno ? errno : EIO);
    } catch (...) {
      file.Fail(EIO);
    }
  }
  m_writeFailure = file.FailureReason();
  return 0;
}

int CAnimDoc::WriteSprites(const std::string& path) {
  return WriteSaveFile(path, [this](CBinaryOutFile& out) {
    CSpriteList& sprites = GetSprites();
    for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev())
      if (s->GetDepth() >= TopStickerDepth) s->Serialize(out);
  });
}

int CAnimDoc::WriteRecords(const std::string& path, const std::vector<StickerRecord>& records) {
  return WriteSaveFile(path, [&records](CBinaryOutFile& out) {
    for (const StickerRecord& r : records)
      for (int32_t field : {r.stickerNumber, r.x, r.y, r.depth, r.flipped}) out.WriteInt(field);
  });
}

int CAnimDoc::ReadSprites(const std::string& path) {
  std::vector<StickerRecord> records;
  const int read = ReadSaveFile(path, records, m_readFailedOnExistingFile);
  // The stored depth is not used: the order of the records rebuilds the stacking.
  for (const StickerRecord& r : records) RestoreSticker({r.stickerNumber, r.x, r.y, 0, r.flipped});
  return read;
}

int CAnimDoc::ReadSaveFile(const std::string& path, std::vector<StickerRecord>& records, bool& unreadable) {
  records.clear();
  unreadable = false;
  WriteLog("CAnimDoc::ReadSprites: ***********Start Here***********");
  auto scratch = std::make_unique<CSprite>();
  try {
    CBinaryInFile in(path);
    if (in.ReadString() != SaveFileMagic) throw "CAnimDoc::ReadSprites: file text is wrong";
    if (in.ReadInt() != SaveFileVersion) throw "CAnimDoc::ReadSprites: file version number is wrong";
    for (int read = 0;; ++read) {
      try {
        scratch->DeSerialize(in);
      } catch (const char* text) {
        // Normally "unexpected end of file": the records simply ran out.
        WriteLog("%s", text);
        unreadable = IsReadFailure(text);
        break;
      } catch (...) {
        WriteLog("DeSerialize: catch exception");
        break;
      }
      // A full page ends with the end of its file, as any other page does.
      if (read == MostStickersOnPage) {
        WriteLog("CAnimDoc::ReadSprites: more than %d stickers; the rest is not read", MostStickersOnPage);
        break;
      }
      if (!PlaceableOnPage(scratch->GetX(), scratch->GetY())) continue;
      records.push_back({scratch->GetStickerNumber(), scratch->GetX(), scratch->GetY(), scratch->GetDepth(),
                         scratch->IsFlipped() ? 1 : 0});
    }
  } catch (const char* text) {
    // A file that is there but can't be opened (no access, not a regular file)
    // or fails to read must not be taken for a missing one.
    const bool present = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    unreadable = IsReadFailure(text) || (text == std::string_view{"couldn't open file"} && present);
    return 0;
  } catch (...) {
    return 0;
  }
  WriteLog("CAnimDoc::ReadSprites: END");
  return 1;
}
