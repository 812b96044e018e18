// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/anim_doc_base.h"

#include <cstring>

#include "graphics/anim_view.h"
#include "settings/log.h"

// Puts a picture behind the page and clears the page for it: the sprites go first, then the old
// background, and the view refits last. SetView has to come earlier, because NewBlankPage passes
// that view on to the sprite list.
CAnimDocBase::CAnimDocBase() = default;

CAnimDocBase::~CAnimDocBase() = default;

int CAnimDocBase::SetBackground(HWND window, CMemoryDIB* picture) {
  if (!picture) return 0;
  // Comes after the null check, so a null picture leaves the page as it was.
  DeleteSprites();
  m_background.reset(picture);
  if (!m_view) {
    WriteLog("CAnimView not available in CAnimDocBase::SetBackground");
    return 0;
  }
  return m_view->NewBackground(window, *picture);
}

void CAnimDocBase::DeleteSprites() {
  if (m_view) m_view->LetGoOfDraggedSticker();
  m_sprites.DeleteAll();
}

void CAnimDocBase::ResetPage() {
  DeleteSprites();
  m_background.reset();
}

int CAnimDocBase::NewBlankPage(HWND window) {
  m_sprites.SetView(m_view);
  auto* blank = new CMemoryDIB(32, 32);
  // A blank page is white, never whatever the allocation held.
  if (blank->Create(320, 240)) std::memset(blank->GetPixels(), 0xFF, blank->GetImageSize());
  SetBackground(window, blank);
  return 1;
}
