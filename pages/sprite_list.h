// SPDX-License-Identifier: GPL-3.0-or-later
// The sprites of one page in depth order, front (top-most) first. The list
// owns them. Its own observer turns sprite changes into re-ordering and into
// dirty rectangles of the view that shows the page.
#pragma once

#include <deque>

#include "pages/sprite_observer.h"

class COffScreenBufferView;
class CSprite;

class CSpriteList {
 public:
  CSpriteList();
  CSpriteList(const CSpriteList&) = delete;
  CSpriteList& operator=(const CSpriteList&) = delete;
  virtual ~CSpriteList();

  int Add(CSprite* sprite);
  // Hands the sprite back to the caller; null when the list does not hold it.
  CSprite* Remove(CSprite* sprite);
  void Reorder(CSprite* sprite);
  void DeleteAll();
  CSprite* HitTest(int x, int y) const;
  CSprite* GetFirst() const;
  // GetLast starts a walk from the bottom-most sprite; GetPrev steps towards
  // the front and gives null once the front sprite has been returned.
  CSprite* GetLast();
  CSprite* GetPrev();
  int GetCount() const;

  void SetView(COffScreenBufferView* view) { m_observer.view = view; }
  CSpriteObserver* GetObserver() { return &m_observer; }

 private:
  struct ListObserver : CSpriteObserver {
    explicit ListObserver(CSpriteList* owner) : list{owner} {}
    void OnSpriteChanged(CSprite* sprite, unsigned flags, const RECT* first, const RECT* second) override;
    void Dirty(const RECT* area) const;

    CSpriteList* list;
    COffScreenBufferView* view{nullptr};
  };

  std::deque<CSprite*> m_sprites{};
  ListObserver m_observer{this};
  size_t m_walk{0};  // index of the sprite GetPrev returned last
};
