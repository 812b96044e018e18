// SPDX-License-Identifier: GPL-3.0-or-later
// The steps back and forth of every page while the album runs: each change
// to a page is kept as the page's stickers before and after it, so that
// taking it back shows exactly the page it was, depth for depth. Each page
// has its own steps, kept across page turns.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "pages/unsaved_pages.h"

class CPageHistory {
 public:
  // The most steps back a page keeps; the oldest go first.
  static constexpr size_t MostSteps = 50;

  // What a step back or forth shows, and the sound of the change it takes
  // back or makes again (the caller's number for it; negative for none).
  struct Change {
    std::vector<StickerRecord> stickers;
    int sound;
  };

  // The page as it is shown now, loaded or kept; later changes start from it.
  void Shown(int page, std::vector<StickerRecord> stickers);
  // The page after a change the child made: a step when it looks different
  // from the page as it was (the steps taken back can then no longer be made
  // again); a change of depths alone is no step.
  void Changed(int page, std::vector<StickerRecord> stickers, int sound);
  // The page before its latest change, or nothing when there is no step back.
  std::optional<Change> Undo(int page);
  // The page after the change taken back last, or nothing.
  std::optional<Change> Redo(int page);

 private:
  struct Step {
    std::vector<StickerRecord> before;
    std::vector<StickerRecord> after;
    int sound;
  };
  struct Page {
    std::deque<Step> done;
    std::vector<Step> undone;
    std::vector<StickerRecord> shown;
  };
  std::map<int, Page> m_pages;
};
