// SPDX-License-Identifier: GPL-3.0-or-later
// The sticker album's page document: builds a page from the catalogue (its
// background, the corner pieces and the stickers of its save file), creates
// every sprite shown on a page, and saves and reloads pages.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pages/anim_doc_base.h"
#include "pages/corner_pieces.h"
#include "pages/page_history.h"
#include "pages/unsaved_pages.h"
#include "screens/sticker_screen_places.h"

class CBinaryOutFile;
class CSprite;

// Size of the page window, and of a page whose background can't be read.
constexpr int PageWidth = PageArea.width;
constexpr int PageHeight = PageArea.height;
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
  // Saves the page shown; 0 when it could not be written. A page whose file
  // was there but could not be read is saved only once that file can be
  // read: its stickers, then the page's on top (see MergeOnTop).
  int SavePage();
  // 0 previous page, 1 next page, any other value the same page. The page
  // is saved first unless it is as it was loaded. The turn happens even when
  // the page can't be saved: it is then kept in memory, shown from there when
  // the child comes back, saved again at every turn, and a copy of it goes to
  // a rescue folder (see rescue_place.h) until a save works.
  void TurnPage(int direction);
  // Saves the shown page when it changed since it was loaded or saved, as a
  // turn does, without setting it up again.
  void SaveShownPage();

  // After each change the child made to the shown page, with the sound it
  // made: the step that undoes it.
  void ChangeDone(int sound);
  // Shows the page as it was before its latest change (after the change
  // undone last); the sound of that change, or nothing when there is no step.
  std::optional<int> UndoChange();
  std::optional<int> RedoChange();

  // An earlier version of a page file (see page_versions.h) and its stickers;
  // `stickers` is negative when its file can't be read.
  struct KeptVersion {
    std::string name;
    int stickers;
  };
  // The page's kept versions, newest first.
  std::vector<KeptVersion> PageVersions(int page);
  struct Restored {
    bool done;
    bool badName;          // no version has the name asked for
    std::string version;   // the one put back
    int stickers;
    bool unchanged;        // the page file held that version already
    std::string problem;   // why it was not, in the system's words
  };
  // Puts the version `name` (the newest when empty) back in the page file,
  // after the page file itself became a version.
  Restored RestorePageVersion(int page, const std::string& name);

  int ReadSprites(const std::string& path);
  int WriteSprites(const std::string& path);

  // Puts the pages rescued by an earlier run back in their page files, each
  // on top of what its page file holds; a page whose file is there but can't
  // be read, or that can't be written, waits where it is for a later start.
  void BringBackRescuedPages();

  bool HasUnsavedPages() const { return !m_unsaved.Empty(); }
  int UnsavedPageCount() const { return m_unsaved.Count(); }
  // True when every unsaved page has a copy in a rescue folder.
  bool UnsavedPagesRescued() const { return m_unsaved.AllRescued(); }
  // Tries again to save every page kept in memory.
  void SaveUnsavedPages();
  const SaveFailure& LastSaveFailure() const { return m_unsaved.LastFailure(); }
  // True once in a run, after the first save that failed.
  bool TakeFirstSaveFailure() { return m_unsaved.TakeFirstFailure(); }

 private:
  std::string SaveFilePath(int page) const;
  // The folder of the page files, as the system names it.
  std::string SaveFolder() const;
  std::vector<StickerRecord> StickerRecords();
  CSprite* RestoreSticker(const StickerRecord& record);
  // 1 when the file's header was read, its stickers then in `records`;
  // `unreadable` when the file is there but could not be read whole.
  int ReadSaveFile(const std::string& path, std::vector<StickerRecord>& records, bool& unreadable);
  // The save file's header, then what `writeStickers` writes; 1 when all of it
  // is in place, else 0 with m_writeFailure set.
  int WriteSaveFile(const std::string& path, const std::function<void(CBinaryOutFile&)>& writeStickers);
  int WriteRecords(const std::string& path, const std::vector<StickerRecord>& records);
  // 1 when the page file now holds the stickers (on top of those of a file
  // that could not be read before); its rescued copies then go.
  int SaveRecords(int page, const std::vector<StickerRecord>& stickers);
  // Every page kept in memory but `skipped`.
  void SaveKeptPages(int skipped);
  void KeepUnsaved(int page, std::vector<StickerRecord> stickers);
  // The rescue folder that now holds a copy of the page, or empty.
  std::string RescuePage(int page, const std::vector<StickerRecord>& stickers);
  void RemoveRescuedCopies(int page, const std::string& except = {});
  void BringBackRescuedPage(int page);
  // Writes the page file as it is now into the page's versions, when it is
  // there, can be read and holds other stickers than `next`. 1 when it is
  // kept or needs no keeping.
  int KeepVersion(int page, const std::vector<StickerRecord>& next);
  // The page file's records now go to the view and the history.
  void PageShown();
  // Replaces the shown page's stickers with those of the records, depths included.
  void ShowRecords(const std::vector<StickerRecord>& records);

  // The main window, as given to SetUpPage; the page turn sets up with it again.
  HWND m_window{nullptr};
  CUnsavedPages m_unsaved;
  // Why the latest WriteSaveFile or SavePage failed, in the system's words.
  std::string m_writeFailure;
  // Set by ReadSprites when the file is there but could not be read.
  bool m_readFailedOnExistingFile{false};
  // The shown page's stickers as loaded or last saved: a page still like
  // this needs no save.
  std::vector<StickerRecord> m_shownAsLoaded;
  // Where each page's latest rescued copy was told to be, so that it is told once.
  std::map<int, std::string> m_toldRescues;
  CPageHistory m_history;
};
