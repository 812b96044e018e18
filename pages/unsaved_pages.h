// SPDX-License-Identifier: GPL-3.0-or-later
// The pages that could not be saved: what was on each, kept in memory until a
// save of it works, where a copy of it was rescued, and why the latest save
// failed. A page whose file exists but can't be read is never saved over
// blind: its file holds stickers the page in memory lacks, so a save reads
// it again first and puts the page's stickers on top of those.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// What a save file keeps of a sticker, in the order of its record.
struct StickerRecord {
  int stickerNumber;
  int x;
  int y;
  int depth;
  int flipped;
  bool operator==(const StickerRecord&) const = default;
};

// `below`, then each sticker of `above` that `below` lacks, until the page
// holds `most`. A sticker of `above` with the number, place and flip of one
// of `below` is that one, so a page merged onto the file it was read from
// doubles nothing; the order of `above` is kept.
std::vector<StickerRecord> MergeOnTop(std::vector<StickerRecord> below, const std::vector<StickerRecord>& above,
                                      int most);

struct SaveFailure {
  std::string folder;        // as the system names it
  std::string reason;        // the system's words
  std::string rescueFolder;  // where a copy of the page went, or empty
};

class CUnsavedPages {
 public:
  void Keep(int page, std::vector<StickerRecord> stickers, SaveFailure failure);
  void Forget(int page);
  // The stickers kept for the page, or null when it has nothing unsaved.
  const std::vector<StickerRecord>* Find(int page) const;
  std::vector<int> Pages() const;
  bool Empty() const { return m_pages.empty(); }
  // Distinct pages: a page that fails again counts once.
  int Count() const { return static_cast<int>(m_pages.size()); }
  // True when every page kept has a rescued copy.
  bool AllRescued() const;

  void MarkUnreadable(int page) { m_unreadable.insert(page); }
  void MarkReadable(int page) { m_unreadable.erase(page); }
  bool IsUnreadable(int page) const { return m_unreadable.count(page) != 0; }

  const SaveFailure& LastFailure() const { return m_lastFailure; }
  // True once in a run, after the first failure: the one the user is told of.
  bool TakeFirstFailure();

 private:
  struct Kept {
    std::vector<StickerRecord> stickers;
    bool rescued;
  };
  std::map<int, Kept> m_pages;
  std::set<int> m_unreadable;
  SaveFailure m_lastFailure;
  bool m_failed{false};
  bool m_firstFailureTaken{false};
};
