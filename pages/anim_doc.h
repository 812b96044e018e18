// SPDX-License-Identifier: GPL-3.0-or-later
// The sticker album's page document: builds a page from the catalogue (its
// background, the corner pieces and the stickers of its save file), creates
// every sprite shown on a page, and saves and reloads pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pages/anim_doc_base.h"
#include "pages/corner_pieces.h"
#include "pages/unsaved_pages.h"

class CBinaryOutFile;
class CSprite;

// Size of the page window, and of a page whose background can't be read.
constexpr int PageWidth = 844;
constexpr int PageHeight = 588;
// The most stickers a page holds, besides its corner pieces.
constexpr int MostStickersOnPage = 100;

class CAnimDoc : public CAnimDocBase {
 public:
  CAnimDoc();
  ~CAnimDoc() override;

  // 1 when the picture became the page's background; on 0 the page is unchanged.
  int LoadBackground(HWND window, const std::string& name);
  CSprite* AddSticker(const std::string& name, int stickerNumber, const POINT* point);
  void AddCornerPiece(const CornerPieceDesc& desc);
  void SetUpPage(HWND window, const std::string& backgroundName, const CornerPieceDesc* corners);
  void LoadPage();
  // 0 when the page could not be written, and always for a page whose file
  // exists but could not be read: that file is never replaced in this run.
  int SavePage();
  // 0 previous page, 1 next page, any other value the same page. The turn
  // happens even when the page can't be saved: it is then kept in memory,
  // shown from there when the child comes back, and saved again at every turn.
  void TurnPage(int direction);

  int ReadSprites(const std::string& path);
  int WriteSprites(const std::string& path);

  bool HasUnsavedPages() const { return !m_unsaved.Empty(); }
  int UnsavedPageCount() const { return m_unsaved.Count(); }
  // Tries again to save every page kept in memory.
  void SaveUnsavedPages();
  const SaveFailure& LastSaveFailure() const { return m_unsaved.LastFailure(); }
  // True once in a run, after the first save that failed.
  bool TakeFirstSaveFailure() { return m_unsaved.TakeFirstFailure(); }

 private:
  std::string SaveFilePath(int page) const;
  std::vector<StickerRecord> StickerRecords();
  CSprite* RestoreSticker(const StickerRecord& record);
  // The save file's header, then what `writeStickers` writes; 1 when all of it
  // is in place, else 0 with m_writeFailure set.
  int WriteSaveFile(const std::string& path, const std::function<void(CBinaryOutFile&)>& writeStickers);
  void SaveShownPage();
  // Every page kept in memory but `skipped`.
  void SaveKeptPages(int skipped);
  void KeepUnsaved(int page, std::vector<StickerRecord> stickers);

  // The main window, as given to SetUpPage; the page turn sets up with it again.
  HWND m_window{nullptr};
  CUnsavedPages m_unsaved;
  // Why the latest WriteSaveFile or SavePage failed, in the system's words.
  std::string m_writeFailure;
  // Set by ReadSprites when the file is there but could not be read.
  bool m_readFailedOnExistingFile{false};
};
