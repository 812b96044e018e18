// SPDX-License-Identifier: GPL-3.0-or-later
// The page view: composes the document's page (background, then the sprites
// bottom-most first) into the back buffer, only where it is dirty, and turns
// the child's mouse actions on the page into sticker actions: picking up and
// moving, dropping, flipping, removing, and placing a new sticker.
#pragma once

#include <cstdint>

#include "graphics/off_screen_buffer_view.h"

class CAnimDoc;
class CSprite;

class CAnimView : public COffScreenBufferView {
 public:
  CAnimView();

  void Render(const RECT* area) override;
  ~CAnimView() override;
  virtual void SetDocument(CAnimDoc* document);
  virtual void OnLButtonDown(HWND page, UINT keys, int x, int y);
  virtual void OnRButtonDown(HWND page, UINT keys, int x, int y);
  virtual void OnMouseMove(HWND page, UINT keys, int x, int y);

  void OnLButtonUp(HWND page, UINT keys, int x, int y);
  // Right after the document made the new sticker at the pointer.
  void StartNewStickerDrag(HWND page, int x, int y, CSprite* sticker);
  // Drops the dragged sticker where it is, as the child's click does: a
  // change to the page the child can take back.
  void EndDrag(HWND page);
  // Lets go of the dragged sticker without a drop: its sprite is about to be
  // destroyed, and no pointer to it may outlive that.
  void LetGoOfDraggedSticker();
  int RemoveAt(HWND page, int x, int y);
  int FlipAt(HWND page, int x, int y);
  void DeleteSticker(CSprite* sticker);
  // Every sprite goes, a change the child can take back.
  void ClearAll();

  // Fits the back buffer to a new background and marks the whole page dirty.
  int NewBackground(HWND window, CMemoryDIB& background);
  void StickerAdded(CSprite* sprite);
  void RepaintPage();

  CAnimDoc* GetDocument() const { return m_document; }
  int32_t IsDragging() const { return m_dragging; }
  CSprite* GetDraggedSticker() const { return m_dragged; }
  POINT GetGrabOffset() const { return POINT{m_grabX, m_grabY}; }

 private:
  void PickUp(HWND page, CSprite* sticker, int x, int y);
  void CentreOnPointer(CSprite* sticker, int x, int y);
  void ReleaseMouse();
  void MarkDirty(CSprite* sticker);
  // The drop of EndDrag, without telling the document of the change.
  void DropDraggedSticker(HWND page);
  // Tells the document of a change the child made to the page, and its sound.
  void ChangeDone(int sound);

  CAnimDoc* m_document{nullptr};
  int32_t m_dragging{0};
  CSprite* m_dragged{nullptr};
  int32_t m_grabX{0};
  int32_t m_grabY{0};
};
