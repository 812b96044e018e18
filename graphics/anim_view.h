// The page view: composes the document's page (background, then the sprites
// bottom-most first) into the back buffer, only where it is dirty.
#pragma once

#include "graphics/off_screen_buffer_view.h"

class CAnimDoc;
class CSprite;

class CAnimView : public COffScreenBufferView {
 public:
  CAnimView();

  void Render(const RECT* area) override;
  ~CAnimView() override;
  virtual void SetDocument(CAnimDoc* document);

  // Fits the back buffer to a new background and marks the whole page dirty.
  int NewBackground(HWND window, CMemoryDIB& background);
  void StickerAdded(CSprite* sprite);

  CAnimDoc* GetDocument() const { return m_document; }

 private:
  CAnimDoc* m_document{nullptr};
};
