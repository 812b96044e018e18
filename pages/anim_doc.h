// The sticker album's page document: builds a page from the catalogue (its
// background, the corner pieces and the stickers of its save file), creates
// every sprite shown on a page, and saves and reloads pages.
#pragma once

#include <string>
#include <vector>

#include "pages/anim_doc_base.h"
#include "pages/corner_pieces.h"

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
  int SavePage();
  // 0 previous page, 1 next page, any other value the same page.
  void TurnPage(int direction);

  int ReadSprites(const std::string& path);
  int WriteSprites(const std::string& path);

 private:
  // What a save file keeps of a sticker.
  struct StickerRecord {
    int stickerNumber;
    int x;
    int y;
    int flipped;
  };

  std::string CurrentSaveFilePath() const;
  std::vector<StickerRecord> StickerRecords();
  CSprite* RestoreSticker(const StickerRecord& record);

  // The main window, as given to SetUpPage; the page turn sets up with it again.
  HWND m_window{nullptr};
};
