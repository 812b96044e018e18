// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/sprite_list.h"

#include <algorithm>

#include "graphics/off_screen_buffer_view.h"
#include "pages/sprite.h"
#include "settings/log.h"

// Holds the sprites sorted by depth, smallest first, so hit tests run from the top down and the
// walk from GetLast through GetPrev runs from the bottom up. A sprite's change of depth comes in
// through the observer and is carried out as Remove and then Add. The walk's place is shared by
// all callers, so only one walk can run at a time.
CSpriteList::CSpriteList() = default;

CSpriteList::~CSpriteList() { DeleteAll(); }

int CSpriteList::Add(CSprite* sprite) {
  sprite->SetObserver(&m_observer);
  // The sprite goes in front of those of equal depth: one of depth 10 added to stickers 11 and 12
  // comes first, and the three become 11, 12 and 13.
  auto place = std::find_if(m_sprites.begin(), m_sprites.end(),
                            [&](CSprite* s) { return s->GetDepth() >= sprite->GetDepth(); });
  m_sprites.insert(place, sprite);

  // Corner pieces (below 10) keep their depth; stickers run 11, 12, ... from the front.
  int depth = FirstStickerDepth;
  for (CSprite* s : m_sprites)
    if (s->GetDepth() >= TopStickerDepth) s->SetDepthQuiet(depth++);
  return 1;
}

CSprite* CSpriteList::Remove(CSprite* sprite) {
  auto found = std::find(m_sprites.begin(), m_sprites.end(), sprite);
  if (found == m_sprites.end()) return nullptr;
  m_sprites.erase(found);
  // The observer is part of this list, and the sprite may outlive it.
  sprite->SetObserver(nullptr);
  return sprite;
}

void CSpriteList::Reorder(CSprite* sprite) {
  if (!Remove(sprite)) {
    WriteLog("CSpriteList::Reorder(): Unable to find sprite");
    return;
  }
  Add(sprite);
}

void CSpriteList::DeleteAll() {
  for (CSprite* s : m_sprites) delete s;
  m_sprites.clear();
  m_walk = 0;
}

CSprite* CSpriteList::HitTest(int x, int y) const {
  for (CSprite* s : m_sprites)
    if (s->HitTest(x, y)) return s;
  return nullptr;
}

CSprite* CSpriteList::GetFirst() const { return m_sprites.empty() ? nullptr : m_sprites.front(); }

CSprite* CSpriteList::GetLast() {
  if (m_sprites.empty()) {
    m_walk = 0;
    return nullptr;
  }
  m_walk = m_sprites.size() - 1;
  return m_sprites[m_walk];
}

CSprite* CSpriteList::GetPrev() {
  // Sprites may have been removed since the last step, so an index past the end stops the walk. An
  // index equal to the size still works, as it is lowered before use.
  if (m_walk == 0 || m_walk > m_sprites.size()) {
    m_walk = 0;
    return nullptr;
  }
  return m_sprites[--m_walk];
}

int CSpriteList::GetCount() const { return static_cast<int>(m_sprites.size()); }

void CSpriteList::ListObserver::Dirty(const RECT* area) const {
  if (view && area) view->AddDirty(*area);
}

void CSpriteList::ListObserver::OnSpriteChanged(CSprite* sprite, unsigned flags, const RECT* first,
                                                const RECT* second) {
  // One kind of change is handled for each call, depth first.
  if (flags & SpriteDepthChanged) {
    list->Reorder(sprite);
    Dirty(first);
  } else if (flags & SpriteMoved) {
    Dirty(first);
    Dirty(second);
  } else if (flags & (SpriteCellChanged | SpriteInvalidated)) {
    Dirty(first);
  }
}
