// The page save file: "GUMLEAF5" as a counted string, the version 1280, then
// one 20-byte record per sticker (number, x, y, depth, flip), bottom-most
// first, to the end of the file.
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/screen_size.h"
#include "pages/anim_doc.h"
#include "pages/binary_in_file.h"
#include "pages/binary_out_file.h"
#include "pages/sprite.h"
#include "settings/log.h"

namespace {

const char* const SaveFileMagic = "GUMLEAF5";
constexpr int32_t SaveFileVersion = 1280;

// Wherever the child drops a sticker, the pointer lies on the screen at the
// sticker's centre, so its corner is within a screen's size of the page's
// corner. A record outside that is damaged: it is dropped, as its sums with
// the picture's size could overflow.
bool PlaceableOnPage(int32_t x, int32_t y) {
  return -ScreenWidth <= x && x <= ScreenWidth && -ScreenHeight <= y && y <= ScreenHeight;
}

}  // namespace

// The new file is written beside the old one and put in its place only when
// every byte of it is written, so a failed or interrupted save leaves the
// previous file whole.
int CAnimDoc::WriteSprites(const std::string& path) {
  const std::string partial = path + ".new";
  bool written = false;
  try {
    CBinaryOutFile out(partial);
    out.WriteString(SaveFileMagic);
    out.WriteInt(SaveFileVersion);
    CSpriteList& sprites = GetSprites();
    for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev())
      if (s->GetDepth() >= TopStickerDepth) s->Serialize(out);
    out.flush();
    out.close();
    written = !out.fail();
  } catch (const char*) {
  } catch (...) {
  }

  std::error_code error;
  if (written) std::filesystem::rename(ToHostPath(partial), ToHostPath(path), error);
  if (!written || error) {
    std::filesystem::remove(ToHostPath(partial), error);
    return 0;
  }
  return 1;
}

int CAnimDoc::ReadSprites(const std::string& path) {
  WriteLog("CAnimDoc::ReadSprites: ***********Start Here***********");
  auto scratch = std::make_unique<CSprite>();
  try {
    CBinaryInFile in(path);
    if (in.ReadString() != SaveFileMagic) throw "CAnimDoc::ReadSprites: file text is wrong";
    if (in.ReadInt() != SaveFileVersion) throw "CAnimDoc::ReadSprites: file version number is wrong";
    for (int records = 0;; ++records) {
      try {
        scratch->DeSerialize(in);
      } catch (const char* text) {
        // Normally "unexpected end of file": the records simply ran out.
        WriteLog("%s", text);
        break;
      } catch (...) {
        WriteLog("DeSerialize: catch exception");
        break;
      }
      // A full page ends with the end of its file, as any other page does.
      if (records == MostStickersOnPage) {
        WriteLog("CAnimDoc::ReadSprites: more than %d stickers; the rest is not read", MostStickersOnPage);
        break;
      }
      if (!PlaceableOnPage(scratch->GetX(), scratch->GetY())) continue;
      // The stored depth is not used: the order of the records rebuilds the stacking.
      RestoreSticker({scratch->GetStickerNumber(), scratch->GetX(), scratch->GetY(), scratch->IsFlipped() ? 1 : 0});
    }
  } catch (...) {
    return 0;
  }
  WriteLog("CAnimDoc::ReadSprites: END");
  return 1;
}
