#include "graphics/anim_view.h"

#include <algorithm>

#include "pages/anim_doc.h"
#include "pages/sprite.h"
#include "settings/log.h"

CAnimView::CAnimView() = default;

CAnimView::~CAnimView() = default;

void CAnimView::SetDocument(CAnimDoc* document) { m_document = document; }

void CAnimView::Render(const RECT* area) {
  CMemoryDIB* buffer = GetBuffer();
  CMemoryDIB* background = m_document ? m_document->GetBackground() : nullptr;
  if (!background || !buffer) return;

  RECT clip;
  background->GetBounds(&clip);
  if (area) {
    clip = RECT{std::max(clip.left, area->left), std::max(clip.top, area->top), std::min(clip.right, area->right),
                std::min(clip.bottom, area->bottom)};
    if (clip.left >= clip.right || clip.top >= clip.bottom) clip = RECT{0, 0, 0, 0};
  }
  background->BlitTo(buffer, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, clip.left,
                     clip.top, NoColourKey);

  CSpriteList& sprites = m_document->GetSprites();
  for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev()) s->Draw(buffer, &clip);
}

int CAnimView::NewBackground(HWND window, CMemoryDIB& background) {
  if (!CreateBuffer(window, background)) {
    WriteLog("CAnimView::NewBackground Create failed");
    return 0;
  }
  RECT page;
  background.GetBounds(&page);
  AddDirty(page);
  return 1;
}

void CAnimView::StickerAdded(CSprite* sprite) {
  RECT bounds;
  sprite->GetBounds(&bounds);
  sprite->Invalidate(bounds);
}
