// SPDX-License-Identifier: GPL-3.0-or-later
// The pages that could not be saved: what was on each, kept in memory until a
// save of it works, and why the latest save failed. A page whose file exists
// but can't be read is never saved over in the run that found it so, as its
// file holds the stickers the page in memory lacks.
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
};

struct SaveFailure {
  std::string folder;  // as the system names it
  std::string reason;  // the system's words
};

class CUnsavedPages {
 public:
  void Keep(int page, std::vector<StickerRecord> stickers, SaveFailure failure);
  void Forget(int page);
  // The stickers kept for the page, or null when it has nothing unsaved.
  const std::vector<StickerRecord>* Find(int page) const;
  std::vector<int> Pages() const;
  bool Empty() const { return m_pages.empty(); }
  int Count() const { return static_cast<int>(m_pages.size()); }

  void MarkUnreadable(int page) { m_unreadable.insert(page); }
  bool IsUnreadable(int page) const { return m_unreadable.count(page) != 0; }

  const SaveFailure& LastFailure() const { return m_lastFailure; }
  // True once in a run, after the first failure: the one the user is told of.
  bool TakeFirstFailure();

 private:
  std::map<int, std::vector<StickerRecord>> m_pages;
  std::set<int> m_unreadable;
  SaveFailure m_lastFailure;
  bool m_failed{false};
  bool m_firstFailureTaken{false};
};
