// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/unsaved_pages.h"

#include <algorithm>

namespace {

// Merges sticker lists and keeps track of failed saves. Keep replaces what was held for a page, so
// the latest stickers count; Forget drops the page but leaves the last failure and the
// first-failure flags alone.
bool SameSticker(const StickerRecord& a, const StickerRecord& b) {
  return a.stickerNumber == b.stickerNumber && a.x == b.x && a.y == b.y && a.flipped == b.flipped;
}

}  // namespace

std::vector<StickerRecord> MergeOnTop(std::vector<StickerRecord> below, const std::vector<StickerRecord>& above,
                                      int most) {
  std::vector<bool> matched(below.size(), false);
  // Fixed before the loop, as `below` grows and `matched` doesn't. Each sticker below matches
  // once: two alike above and one below add one more.
  const size_t belowCount = below.size();
  for (const StickerRecord& sticker : above) {
    bool found = false;
    for (size_t i = 0; i < belowCount && !found; ++i)
      if (!matched[i] && SameSticker(below[i], sticker)) found = matched[i] = true;
    // Only additions are limited; a `below` already longer than `most` isn't cut.
    if (!found && static_cast<int>(below.size()) < most) below.push_back(sticker);
  }
  return below;
}

void CUnsavedPages::Keep(int page, std::vector<StickerRecord> stickers, SaveFailure failure) {
  // The rescue folder is read before the next line moves the failure away.
  m_pages[page] = {std::move(stickers), !failure.rescueFolder.empty()};
  m_lastFailure = std::move(failure);
  m_failed = true;
}

void CUnsavedPages::Forget(int page) { m_pages.erase(page); }

const std::vector<StickerRecord>* CUnsavedPages::Find(int page) const {
  auto found = m_pages.find(page);
  return found == m_pages.end() ? nullptr : &found->second.stickers;
}

std::vector<int> CUnsavedPages::Pages() const {
  std::vector<int> pages;
  for (const auto& [page, kept] : m_pages) pages.push_back(page);
  return pages;
}

bool CUnsavedPages::AllRescued() const {
  // True as well when no page is kept.
  return std::all_of(m_pages.begin(), m_pages.end(), [](const auto& entry) { return entry.second.rescued; });
}

bool CUnsavedPages::TakeFirstFailure() {
  if (!m_failed || m_firstFailureTaken) return false;
  m_firstFailureTaken = true;
  return true;
}
