// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/page_history.h"

#include <algorithm>
#include <utility>

namespace {

// The same stickers in the same order, their depths aside: the list
// numbers the depths anew when a sticker comes, which the child can't see.
bool LooksTheSame(const std::vector<StickerRecord>& a, const std::vector<StickerRecord>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const StickerRecord& x, const StickerRecord& y) {
    return x.stickerNumber == y.stickerNumber && x.x == y.x && x.y == y.y && x.flipped == y.flipped;
  });
}

}  // namespace

void CPageHistory::Shown(int page, std::vector<StickerRecord> stickers) { m_pages[page].shown = std::move(stickers); }

void CPageHistory::Changed(int page, std::vector<StickerRecord> stickers, int sound) {
  Page& steps = m_pages[page];
  // No step: the next one starts from the page exactly as it is.
  if (LooksTheSame(stickers, steps.shown)) {
    steps.shown = std::move(stickers);
    return;
  }
  steps.done.push_back({std::move(steps.shown), stickers, sound});
  if (steps.done.size() > MostSteps) steps.done.pop_front();
  steps.undone.clear();
  steps.shown = std::move(stickers);
}

std::optional<CPageHistory::Change> CPageHistory::Undo(int page) {
  Page& steps = m_pages[page];
  if (steps.done.empty()) return std::nullopt;
  steps.undone.push_back(std::move(steps.done.back()));
  steps.done.pop_back();
  steps.shown = steps.undone.back().before;
  return Change{steps.shown, steps.undone.back().sound};
}

std::optional<CPageHistory::Change> CPageHistory::Redo(int page) {
  Page& steps = m_pages[page];
  if (steps.undone.empty()) return std::nullopt;
  steps.done.push_back(std::move(steps.undone.back()));
  steps.undone.pop_back();
  steps.shown = steps.done.back().after;
  return Change{steps.shown, steps.done.back().sound};
}
