#include "pages/anim_doc.h"

#include <memory>

#include "graphics/anim_view.h"
#include "graphics/cell_sprite.h"
#include "pages/file_manager.h"
#include "pages/page_counter.h"
#include "pages/sprite.h"
#include "screens/file_catalogue.h"
#include "settings/log.h"

namespace {

// A light cream, so the child's stickers show clearly on a page whose picture is missing.
constexpr COLORREF PlainBackgroundColour = RGB(250, 246, 230);

CMemoryDIB* MakePlainBackground() {
  auto* plain = new CMemoryDIB(32, 32);
  if (!plain->Create(PageWidth, PageHeight)) return plain;
  for (int y = 0; y < PageHeight; ++y) {
    BYTE* pixel = plain->GetPixelPtr(0, y);
    for (int x = 0; x < PageWidth; ++x, pixel += 3) {
      pixel[0] = GetBValue(PlainBackgroundColour);
      pixel[1] = GetGValue(PlainBackgroundColour);
      pixel[2] = GetRValue(PlainBackgroundColour);
    }
  }
  return plain;
}

}  // namespace

CAnimDoc::CAnimDoc() = default;

CAnimDoc::~CAnimDoc() = default;

int CAnimDoc::LoadBackground(HWND window, const std::string& name) {
  auto picture = std::make_unique<CMemoryDIB>(32, 32);
  if (!picture->ReadBitmapFile(name)) return 0;
  SetBackground(window, picture.release());
  return 1;
}

CSprite* CAnimDoc::AddSticker(const std::string& name, int stickerNumber, const POINT* point) {
  auto sticker = std::make_unique<CSprite>(NextSerial(), stickerNumber, point);
  if (!sticker->Load(name)) return nullptr;
  CSprite* added = sticker.release();
  GetSprites().Add(added);
  if (GetView()) GetView()->StickerAdded(added);
  return added;
}

void CAnimDoc::AddCornerPiece(const CornerPieceDesc& desc) {
  auto corner = std::make_unique<CCellSprite>(NextSerial(), 0);
  if (!corner->Load(desc.fileName)) return;
  // No observer yet: none of this is reported.
  corner->SetColumns(desc.columns);
  corner->SetRows(desc.rows);
  corner->SetColumn(desc.column);
  corner->SetRow(desc.row);
  corner->MoveTo(desc.x, desc.y);
  corner->SetDepth(desc.depth);
  CSprite* added = corner.release();
  GetSprites().Add(added);
  if (GetView()) GetView()->StickerAdded(added);
}

// A page whose picture can't be read gets a plain one, so that it never
// keeps the previous page's sprites: its own stickers go on top of it and the
// next save writes them, not the previous page's.
void CAnimDoc::SetUpPage(HWND window, const std::string& backgroundName, const CornerPieceDesc* corners) {
  m_window = window;
  if (!LoadBackground(window, backgroundName)) SetBackground(window, MakePlainBackground());
  if (!corners) return;
  for (int i = 0; i < CornerPieceCount; ++i) AddCornerPiece(corners[i]);
}

std::string CAnimDoc::CurrentSaveFilePath() const {
  std::string path;
  CFileManager files(1);
  files.MakeFullPath(path, PageSaveFiles[currentPage.GetIndex()]);
  return path;
}

void CAnimDoc::LoadPage() { ReadSprites(CurrentSaveFilePath()); }

int CAnimDoc::SavePage() { return WriteSprites(CurrentSaveFilePath()); }

std::vector<CAnimDoc::StickerRecord> CAnimDoc::StickerRecords() {
  std::vector<StickerRecord> records;
  CSpriteList& sprites = GetSprites();
  for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev())
    if (s->GetDepth() >= TopStickerDepth)
      records.push_back({s->GetStickerNumber(), s->GetX(), s->GetY(), s->IsFlipped()});
  return records;
}

CSprite* CAnimDoc::RestoreSticker(const StickerRecord& record) {
  if (record.stickerNumber < 0 || record.stickerNumber >= NumberOfStickers) return nullptr;
  POINT place{record.x, record.y};
  CSprite* sticker = AddSticker(StickerImageFiles[record.stickerNumber], record.stickerNumber, &place);
  if (sticker) sticker->SetFlip(record.flipped);
  return sticker;
}

// When the page can't be saved nothing the child did is dropped: the page
// stays in memory (a turn to another page waits for the next save that
// works), and a rebuild of the same page comes from what was on it.
void CAnimDoc::TurnPage(int direction) {
  std::vector<StickerRecord> records = StickerRecords();
  if (!SavePage()) {
    WriteLog("CAnimDoc::TurnPage: page %d could not be saved; it stays in memory", currentPage.GetIndex());
    if (direction == 0 || direction == 1) return;
    SetUpPage(m_window, PageBackgroundFiles[currentPage.GetIndex()], CornerPieces);
    for (const StickerRecord& record : records) RestoreSticker(record);
    return;
  }
  if (direction == 1)
    currentPage.NextPage();
  else if (direction == 0)
    currentPage.PrevPage();
  SetUpPage(m_window, PageBackgroundFiles[currentPage.GetIndex()], CornerPieces);
  LoadPage();
}
