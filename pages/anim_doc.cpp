// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/anim_doc.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "graphics/anim_view.h"
#include "graphics/cell_sprite.h"
#include "pages/binary_out_file.h"
#include "pages/file_manager.h"
#include "pages/page_counter.h"
#include "pages/page_versions.h"
#include "pages/rescue_place.h"
#include "pages/sprite.h"
#include "settings/file_catalogue.h"
#include "settings/log.h"
#include "settings/texts.h"

namespace {

// A light cream, so the child's stickers show clearly on a page whose picture is missing.
constexpr COLORREF PlainBackgroundColour = RGB(250, 246, 230);

// Why a page whose file could not be read is not saved over it.
const char* const UnreadableFileReason = "its file there can't be read";

CMemoryDIB* MakePlainBackground() {
  auto* plain = new CMemoryDIB(32, 32);
  // If the bitmap can't be created it is returned unfilled, so the caller gets an object in either
  // case.
  if (!plain->Create(PageWidth, PageHeight)) return plain;
  for (int y = 0; y < PageHeight; ++y) {
    BYTE* pixel = plain->GetPixelPtr(0, y);
    for (int x = 0; x < PageWidth; ++x, pixel += 3) {
      // A pixel is three bytes in the order blue, green, red. The pointer is fetched anew for each
      // row, so the loop needs to know nothing about row order or padding.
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
  // On failure the new picture is destroyed and the current background stays, which lets SetUpPage
  // put a plain one in its place.
  if (!picture->ReadBitmapFile(name)) return 0;
  SetBackground(window, picture.release());
  return 1;
}

CSprite* CAnimDoc::AddSticker(const std::string& name, int stickerNumber, const POINT* point) {
  auto sticker = std::make_unique<CSprite>(NextSerial(), stickerNumber, point);
  if (!sticker->Load(name)) return nullptr;
  // The list takes over the sticker here. ShowRecords deletes the stickers it replaces, so the
  // returned pointer may not outlive the next undo or redo.
  CSprite* added = sticker.release();
  GetSprites().Add(added);
  if (GetView()) GetView()->StickerAdded(added);
  return added;
}

void CAnimDoc::AddCornerPiece(const CornerPieceDesc& desc) {
  auto corner = std::make_unique<CCellSprite>(NextSerial(), 0);
  // A corner piece whose image can't be loaded is left out, and the rest of the page is still set
  // up.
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

// Derived from the first page's file, so it holds for the others only while all page files share
// one folder. A path without a slash gives the current directory.
std::string CAnimDoc::SaveFolder() const {
  const std::string path = ToHostPath(SaveFilePath(PageSaveFiles.FirstNumber()));
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string{"."} : path.substr(0, slash);
}

// A file that could not be read before is looked at again whenever its page is.
void CAnimDoc::LoadPage() {
  const int page = currentPage.GetIndex();
  ReadSprites(SaveFilePath(page));
  if (m_readFailedOnExistingFile) {
    WriteLog("CAnimDoc::LoadPage: page %d can't be read; its file is kept as it is", page);
    // While this mark stands, SaveRecords reads the file again before it writes, and refuses to
    // write if that fails.
    m_unsaved.MarkUnreadable(page);
  } else {
    m_unsaved.MarkReadable(page);
  }
  PageShown();
}

// Makes the stickers now on the page the baseline that SaveShownPage compares with, and gives the
// history the same starting point. Call it only once all the page's stickers are in place.
void CAnimDoc::PageShown() {
  m_shownAsLoaded = StickerRecords();
  m_history.Shown(currentPage.GetIndex(), m_shownAsLoaded);
}

// Unlike SaveShownPage, this writes without comparing with the baseline, and on failure it returns
// 0 without keeping the stickers aside.
int CAnimDoc::SavePage() {
  std::vector<StickerRecord> records = StickerRecords();
  if (!SaveRecords(currentPage.GetIndex(), records)) return 0;
  m_shownAsLoaded = std::move(records);
  return 1;
}

// Saves a page's stickers, whether or not it is the one shown. If its file was marked unreadable,
// the file is tried again: still unreadable, it is left untouched and the save fails; readable by
// now, the stickers are merged on top of its content instead of replacing it.
int CAnimDoc::SaveRecords(int page, const std::vector<StickerRecord>& stickers) {
  const std::string path = SaveFilePath(page);
  int saved = 0;
  if (m_unsaved.IsUnreadable(page)) {
    std::vector<StickerRecord> onDisk;
    bool unreadable = false;
    ReadSaveFile(path, onDisk, unreadable);
    if (unreadable) {
      m_writeFailure = UnreadableFileReason;
      return 0;
    }
    WriteLog("CAnimDoc: the file of page %d can be read now; the page's stickers go on top of its %d", page,
             static_cast<int>(onDisk.size()));
    const std::vector<StickerRecord> merged = MergeOnTop(std::move(onDisk), stickers, MostStickersOnPage);
    // The result is ignored: a version that can't be kept does not stop a save, whereas it does
    // stop RestorePageVersion.
    KeepVersion(page, merged);
    saved = WriteRecords(path, merged);
  } else {
    KeepVersion(page, stickers);
    saved = WriteRecords(path, stickers);
  }
  if (!saved) return 0;
  m_unsaved.MarkReadable(page);
  // The page file holds the stickers now. A rescued copy left behind would be merged into the page
  // again by BringBackRescuedPages.
  RemoveRescuedCopies(page);
  return 1;
}

std::vector<StickerRecord> CAnimDoc::StickerRecords() {
  std::vector<StickerRecord> records;
  CSpriteList& sprites = GetSprites();
  // Walking from the last sprite to the first gives the bottom-most sticker first, the order in
  // which adding them again rebuilds the stack. Sprites with a depth below TopStickerDepth are
  // left out.
  for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev())
    if (s->GetDepth() >= TopStickerDepth)
      records.push_back({s->GetStickerNumber(), s->GetX(), s->GetY(), s->GetDepth(), s->IsFlipped()});
  return records;
}

CSprite* CAnimDoc::RestoreSticker(const StickerRecord& record) {
  // A number outside the table, as a damaged file may hold, would index past StickerImageFiles;
  // such a record is skipped by returning null.
  if (record.stickerNumber < 0 || record.stickerNumber >= NumberOfStickers) return nullptr;
  POINT place{record.x, record.y};
  CSprite* sticker = AddSticker(StickerImageFiles[record.stickerNumber], record.stickerNumber, &place);
  // The record's depth is not applied here. The order of adding decides the stacking, and
  // ShowRecords sets the exact depths afterwards.
  if (sticker) sticker->SetFlip(record.flipped);
  return sticker;
}

void CAnimDoc::KeepUnsaved(int page, std::vector<StickerRecord> stickers) {
  WriteLog("CAnimDoc: page %d could not be saved (%s); it stays in memory", page, m_writeFailure.c_str());
  // The reason is copied while it is still that of the failed save, and the rescue copy is written
  // before the stickers are moved into m_unsaved.
  SaveFailure failure{WholePath(SaveFolder()), m_writeFailure, {}};
  failure.rescueFolder = WholePath(RescuePage(page, stickers));
  m_unsaved.Keep(page, std::move(stickers), std::move(failure));
}

std::string CAnimDoc::RescuePage(int page, const std::vector<StickerRecord>& stickers) {
  const std::string name = RescuedFileName(ToHostPath(SaveFilePath(page)));
  // Each attempt to write a rescue copy can replace m_writeFailure, so the page's own reason is
  // set aside and put back on both ways out.
  const std::string why = m_writeFailure;
  for (int place = 0; place < RescuePlaceCount; ++place) {
    const std::string folder = RescueFolder(SaveFolder(), place, true);
    if (folder.empty() || !WriteRecords(folder + "/" + name, stickers)) continue;
    // Copies of this page in other rescue folders are older than the one just written. Removing
    // them keeps a later start from merging outdated stickers.
    RemoveRescuedCopies(page, folder);
    WriteLog("CAnimDoc: page %d is kept in %s/%s", page, folder.c_str(), name.c_str());
    // The message is printed once per page and folder, so a save that keeps failing at every page
    // turn does not repeat it. The entry "-" records that the failure of all the folders has been
    // told.
    if (m_toldRescues[page] != folder) {
      std::fprintf(stderr,
                   "gumleaf: page %d could not be saved in \"%s\" (%s); it is kept in \"%s/%s\", and a later "
                   "start of the album puts it back\n",
                   page, WholePath(SaveFolder()).c_str(), why.c_str(), WholePath(folder).c_str(), name.c_str());
      m_toldRescues[page] = folder;
    }
    m_writeFailure = why;
    return folder;
  }
  WriteLog("CAnimDoc: page %d could not be kept in any rescue folder either", page);
  if (m_toldRescues[page] != "-") {
    std::fprintf(stderr, "gumleaf: page %d could not be saved in \"%s\" (%s), nor kept anywhere else\n", page,
                 WholePath(SaveFolder()).c_str(), why.c_str());
    m_toldRescues[page] = "-";
  }
  m_writeFailure = why;
  return {};
}

void CAnimDoc::RemoveRescuedCopies(int page, const std::string& except) {
  const std::string name = RescuedFileName(ToHostPath(SaveFilePath(page)));
  for (const std::string& folder : RescueFolders(SaveFolder()))
    if (folder != except && std::remove((folder + "/" + name).c_str()) == 0)
      WriteLog("CAnimDoc: the copy of page %d in %s is no longer needed", page, folder.c_str());
  // Only the removal of all copies forgets what was told, so a later failure is reported anew.
  // RescuePage passes the folder it has just used and keeps the note.
  if (except.empty()) m_toldRescues.erase(page);
}

void CAnimDoc::SaveShownPage() {
  const int page = currentPage.GetIndex();
  std::vector<StickerRecord> records = StickerRecords();
  // Its file holds it already, or there is nothing to save.
  if (!m_unsaved.Find(page) && records == m_shownAsLoaded) return;
  if (SaveRecords(page, records)) {
    m_unsaved.Forget(page);
    m_shownAsLoaded = std::move(records);
  } else {
    KeepUnsaved(page, std::move(records));
  }
}

void CAnimDoc::SaveKeptPages(int skipped) {
  for (int page : m_unsaved.Pages()) {
    // TurnPage passes the page it has just tried to save; SaveUnsavedPages passes -1, which
    // matches no page.
    if (page == skipped) continue;
    // A copy, because Forget and KeepUnsaved change the very entry that Find points to.
    std::vector<StickerRecord> records = *m_unsaved.Find(page);
    if (SaveRecords(page, records))
      m_unsaved.Forget(page);
    else
      KeepUnsaved(page, std::move(records));
  }
}

void CAnimDoc::BringBackRescuedPages() {
  for (int page = PageSaveFiles.FirstNumber(); page < PageSaveFiles.FirstNumber() + NumberOfPages; ++page)
    BringBackRescuedPage(page);
}

// The rescued stickers go on top of what the page file holds: a page rescued
// from a read-only folder then doubles nothing, and one whose file could not
// be read loses nothing of that file.
void CAnimDoc::BringBackRescuedPage(int page) {
  const std::string path = SaveFilePath(page);
  const std::string name = RescuedFileName(ToHostPath(path));
  for (const std::string& folder : RescueFolders(SaveFolder())) {
    const std::string rescued = folder + "/" + name;
    if (GetFileAttributesA(rescued.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    std::vector<StickerRecord> kept;
    std::vector<StickerRecord> onDisk;
    bool unreadable = false;
    if (!ReadSaveFile(rescued, kept, unreadable) || unreadable) {
      std::fprintf(stderr, "gumleaf: the rescued copy of page %d, \"%s\", can't be read; it is left there\n", page,
                   WholePath(rescued).c_str());
      continue;
    }
    // Only the unreadable flag matters here. With no page file to read, the rescued stickers are
    // merged onto whatever onDisk holds.
    ReadSaveFile(path, onDisk, unreadable);
    if (unreadable) {
      std::fprintf(stderr,
                   "gumleaf: page %d waits in \"%s\": its file \"%s\" is there but can't be read, and is not "
                   "saved over\n",
                   page, WholePath(rescued).c_str(), WholePath(ToHostPath(path)).c_str());
      continue;
    }
    const std::vector<StickerRecord> merged = MergeOnTop(std::move(onDisk), kept, MostStickersOnPage);
    KeepVersion(page, merged);
    if (!WriteRecords(path, merged)) {
      WriteLog("CAnimDoc: page %d can't be put back from %s yet (%s)", page, rescued.c_str(), m_writeFailure.c_str());
      continue;
    }
    // The rescued file goes only after the merged page has been written; each earlier way out
    // leaves it for another try. Copies in several folders are merged one after another, each onto
    // the result of the one before.
    std::remove(rescued.c_str());
    WriteLog("CAnimDoc: page %d is back from %s", page, rescued.c_str());
    std::fprintf(stderr, "gumleaf: page %d, kept in \"%s\", is back in \"%s\"\n", page, WholePath(rescued).c_str(),
                 WholePath(ToHostPath(path)).c_str());
  }
}

void CAnimDoc::SaveUnsavedPages() { SaveKeptPages(-1); }

// Nothing the child did is dropped when a save fails: the page turns all the
// same and its stickers wait in memory, shown from there when the child comes
// back, until a later turn or the close manages to save them.
void CAnimDoc::TurnPage(int direction) {
  const int shown = currentPage.GetIndex();
  // Saving has to come before SetUpPage, which replaces the sprites that the records are taken
  // from.
  SaveShownPage();
  SaveKeptPages(shown);
  // 1 turns forward and 0 back; with any other value the same page is saved and set up again.
  if (direction == 1)
    currentPage.NextPage();
  else if (direction == 0)
    currentPage.PrevPage();
  SetUpPage(m_window, PageBackgroundFiles[currentPage.GetIndex()], CornerPieces);
  // A kept page is shown without reading its file, so its unreadable mark stays as it was, and
  // PageShown has to be called here because LoadPage is not.
  if (const std::vector<StickerRecord>* kept = m_unsaved.Find(currentPage.GetIndex())) {
    for (const StickerRecord& record : *kept) RestoreSticker(record);
    PageShown();
  } else {
    LoadPage();
  }
}

// Call this after the change is on the page: the history is given the stickers as they are now,
// not as they were.
void CAnimDoc::ChangeDone(int sound) { m_history.Changed(currentPage.GetIndex(), StickerRecords(), sound); }

// Returns the sound of the undone change, or nothing if there is none to undo. The save baseline
// is not touched, so undoing back to the stickers as loaded leaves SaveShownPage nothing to write.
std::optional<int> CAnimDoc::UndoChange() {
  std::optional<CPageHistory::Change> change = m_history.Undo(currentPage.GetIndex());
  if (!change) return std::nullopt;
  ShowRecords(change->stickers);
  return change->sound;
}

std::optional<int> CAnimDoc::RedoChange() {
  std::optional<CPageHistory::Change> change = m_history.Redo(currentPage.GetIndex());
  if (!change) return std::nullopt;
  ShowRecords(change->stickers);
  return change->sound;
}

// The stickers go and come back in the records' order, bottom-most first, so
// each lands on top of the ones before it; the depths a removal left are then
// given back as they were.
void CAnimDoc::ShowRecords(const std::vector<StickerRecord>& records) {
  // The dragged sticker may be among those deleted below, so the view has to let go of it first.
  if (GetView()) GetView()->LetGoOfDraggedSticker();
  CSpriteList& sprites = GetSprites();
  std::vector<CSprite*> shown;
  // The stickers are collected before any is removed, because the list itself holds the position
  // of the walk.
  for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev())
    if (s->GetDepth() >= TopStickerDepth) shown.push_back(s);
  for (CSprite* s : shown) {
    RECT bounds;
    s->GetBounds(&bounds);
    // Done before the removal, while the sticker still knows its bounds, so that the area it
    // covered is repainted.
    s->Invalidate(bounds);
    delete sprites.Remove(s);
  }
  std::vector<std::pair<CSprite*, int>> restored;
  for (const StickerRecord& record : records)
    if (CSprite* s = RestoreSticker(record)) restored.emplace_back(s, record.depth);
  for (auto [sticker, depth] : restored) sticker->SetDepthQuiet(depth);
}

// Copies the page file's present content into the versions folder, so it must run before that file
// is overwritten. Returns 1 also when nothing needs keeping: no readable file, or the same
// stickers as in next. 0 means that a version was due and could not be written.
int CAnimDoc::KeepVersion(int page, const std::vector<StickerRecord>& next) {
  std::vector<StickerRecord> now;
  bool unreadable = false;
  if (!ReadSaveFile(SaveFilePath(page), now, unreadable) || unreadable || now == next) return 1;
  const CPageVersions versions{SaveFolder(), page};
  std::string problem;
  const std::string path = versions.NewVersionPath(std::time(nullptr), problem);
  // A failed version write would otherwise leave its own reason in place of the one the caller may
  // still report.
  const std::string saveFailure = m_writeFailure;
  if (path.empty() || !WriteRecords(path, now)) {
    WriteLog("CAnimDoc: the version page %d had can't be kept in %s (%s)", page, versions.Folder().c_str(),
             path.empty() ? problem.c_str() : m_writeFailure.c_str());
    m_writeFailure = saveFailure;
    return 0;
  }
  // Old versions are thinned out only after the new one is written, so a failed write costs none
  // of them.
  versions.RemoveOldest();
  WriteLog("CAnimDoc: the version page %d had is kept in %s", page, path.c_str());
  return 1;
}

std::vector<CAnimDoc::KeptVersion> CAnimDoc::PageVersions(int page) {
  std::vector<KeptVersion> kept;
  for (const PageVersion& version : CPageVersions{SaveFolder(), page}.List()) {
    std::vector<StickerRecord> records;
    bool unreadable = false;
    const bool read = ReadSaveFile(version.path, records, unreadable) && !unreadable;
    // A version that can't be read is still listed, with -1 as its count to tell it from an empty
    // page's 0.
    kept.push_back({version.name, read ? static_cast<int>(records.size()) : -1});
  }
  return kept;
}

CAnimDoc::Restored CAnimDoc::RestorePageVersion(int page, const std::string& name) {
  // Starts as not done. Each early return leaves it so and fills in the problem, except the one
  // for a page that already has these stickers.
  Restored restored{false, false, {}, 0, false, {}};
  const std::vector<PageVersion> versions = CPageVersions{SaveFolder(), page}.List();
  // An empty name takes the first version in the list's order; a page without versions then ends
  // in the branch below.
  auto chosen = versions.begin();
  if (!name.empty())
    chosen = std::find_if(versions.begin(), versions.end(), [&](const PageVersion& v) { return v.name == name; });
  if (chosen == versions.end()) {
    restored.badName = !name.empty();
    restored.problem = name.empty() ? FormatText(IDS_PAGE_HAS_NO_VERSIONS, page)
                                    : FormatText(IDS_PAGE_HAS_NO_VERSION, page, name.c_str());
    return restored;
  }
  restored.version = chosen->name;
  std::vector<StickerRecord> records;
  bool unreadable = false;
  if (!ReadSaveFile(chosen->path, records, unreadable) || unreadable) {
    restored.problem = FormatText(IDS_VERSION_CANNOT_BE_READ, WholePath(chosen->path).c_str());
    return restored;
  }
  restored.stickers = static_cast<int>(records.size());
  const std::string path = SaveFilePath(page);
  const std::string shownPath = WholePath(ToHostPath(path));
  std::vector<StickerRecord> now;
  ReadSaveFile(path, now, unreadable);
  if (unreadable) {
    restored.problem = FormatText(IDS_PAGE_FILE_UNREADABLE, shownPath.c_str());
    return restored;
  }
  if (now == records) {
    restored.done = restored.unchanged = true;
    return restored;
  }
  // Here a failure stops the restore, as the page's present stickers would be lost by the write
  // below. The chosen version is already in memory, so it does no harm if thinning out the old
  // versions deletes its file.
  if (!KeepVersion(page, records)) {
    restored.problem =
        FormatText(IDS_PAGE_CANNOT_BE_KEPT, WholePath(CPageVersions{SaveFolder(), page}.Folder()).c_str());
    return restored;
  }
  if (!WriteRecords(path, records)) {
    restored.problem = FormatText(IDS_PAGE_FILE_CANNOT_BE_WRITTEN, shownPath.c_str(), m_writeFailure.c_str());
    return restored;
  }
  restored.done = true;
  return restored;
}
