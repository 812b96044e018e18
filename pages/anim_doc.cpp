// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/anim_doc.h"

#include <memory>

#include "graphics/anim_view.h"
#include "graphics/cell_sprite.h"
#include "pages/binary_out_file.h"
#include "pages/file_manager.h"
#include "pages/page_counter.h"
#include "pages/sprite.h"
#include "settings/file_catalogue.h"
#include "settings/log.h"

namespace {

// A light cream, so the child's stickers show clearly on a page whose picture is missing.
constexpr COLORREF PlainBackgroundColour = RGB(250, 246, 230);

// Why a page whose file could not be read is not saved over it.
const char* const UnreadableFileReason = "its file there can't be read";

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

std::string CAnimDoc::SaveFilePath(int page) const {
  std::string path;
  CFileManager files(1);
  files.MakeFullPath(path, PageSaveFiles[page]);
  return path;
}

void CAnimDoc::LoadPage() {
  const int page = currentPage.GetIndex();
  ReadSprites(SaveFilePath(page));
  if (m_readFailedOnExistingFile) {
    WriteLog("CAnimDoc::LoadPage: page %d can't be read; its file is kept as it is", page);
    m_unsaved.MarkUnreadable(page);
  }
}

int CAnimDoc::SavePage() {
  const int page = currentPage.GetIndex();
  if (m_unsaved.IsUnreadable(page)) {
    m_writeFailure = UnreadableFileReason;
    return 0;
  }
  return WriteSprites(SaveFilePath(page));
}

std::vector<StickerRecord> CAnimDoc::StickerRecords() {
  std::vector<StickerRecord> records;
  CSpriteList& sprites = GetSprites();
  for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev())
    if (s->GetDepth() >= TopStickerDepth)
      records.push_back({s->GetStickerNumber(), s->GetX(), s->GetY(), s->GetDepth(), s->IsFlipped()});
  return records;
}

CSprite* CAnimDoc::RestoreSticker(const StickerRecord& record) {
  if (record.stickerNumber < 0 || record.stickerNumber >= NumberOfStickers) return nullptr;
  POINT place{record.x, record.y};
  CSprite* sticker = AddSticker(StickerImageFiles[record.stickerNumber], record.stickerNumber, &place);
  if (sticker) sticker->SetFlip(record.flipped);
  return sticker;
}

void CAnimDoc::KeepUnsaved(int page, std::vector<StickerRecord> stickers) {
  const std::string path = SaveFilePath(page);
  const std::string folder = path.substr(0, path.find_last_of('\\'));
  WriteLog("CAnimDoc: page %d could not be saved (%s); it stays in memory", page, m_writeFailure.c_str());
  m_unsaved.Keep(page, std::move(stickers), {ToHostPath(folder), m_writeFailure});
}

void CAnimDoc::SaveShownPage() {
  const int page = currentPage.GetIndex();
  std::vector<StickerRecord> records = StickerRecords();
  if (SavePage())
    m_unsaved.Forget(page);
  else
    KeepUnsaved(page, std::move(records));
}

void CAnimDoc::SaveKeptPages(int skipped) {
  for (int page : m_unsaved.Pages()) {
    if (page == skipped) continue;
    std::vector<StickerRecord> records = *m_unsaved.Find(page);
    int saved = 0;
    if (m_unsaved.IsUnreadable(page))
      m_writeFailure = UnreadableFileReason;
    else
      saved = WriteSaveFile(SaveFilePath(page), [&records](CBinaryOutFile& out) {
        for (const StickerRecord& r : records)
          for (int32_t field : {r.stickerNumber, r.x, r.y, r.depth, r.flipped}) out.WriteInt(field);
      });
    if (saved)
      m_unsaved.Forget(page);
    else
      KeepUnsaved(page, std::move(records));
  }
}

void CAnimDoc::SaveUnsavedPages() { SaveKeptPages(-1); }

// Nothing the child did is dropped when a save fails: the page turns all the
// same and its stickers wait in memory, shown from there when the child comes
// back, until a later turn or the close manages to save them.
void CAnimDoc::TurnPage(int direction) {
  const int shown = currentPage.GetIndex();
  SaveShownPage();
  SaveKeptPages(shown);
  if (direction == 1)
    currentPage.NextPage();
  else if (direction == 0)
    currentPage.PrevPage();
  SetUpPage(m_window, PageBackgroundFiles[currentPage.GetIndex()], CornerPieces);
  if (const std::vector<StickerRecord>* kept = m_unsaved.Find(currentPage.GetIndex()))
    for (const StickerRecord& record : *kept) RestoreSticker(record);
  else
    LoadPage();
}
