// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/anim_view.h"

#include <algorithm>

#include "app/command_ids.h"
#include "app/cursor_mode.h"
#include "app/page_window.h"
#include "pages/anim_doc.h"
#include "pages/sprite.h"
#include "screens/sound_effects.h"
#include "screens/sticker_screen.h"
#include "settings/first_use_help.h"
#include "settings/initialization.h"
#include "settings/log.h"

namespace {

// The page window's area on the screen, while the main window covers the
// screen from (0, 0).
constexpr RECT PageOnScreen{90, 90, 934, 678};

}  // namespace

CAnimView::CAnimView() = default;

CAnimView::~CAnimView() = default;

void CAnimView::SetDocument(CAnimDoc* document) { m_document = document; }

void CAnimView::Render(const RECT* area) {
  CMemoryDIB* buffer = GetBuffer();
  // Without a document, a background or a buffer nothing is drawn, and the buffer keeps what it
  // had.
  CMemoryDIB* background = m_document ? m_document->GetBackground() : nullptr;
  if (!background || !buffer) return;

  RECT clip;
  background->GetBounds(&clip);
  if (area) {
    // Cuts the asked-for area down to the background. On a background 800 wide, an area from x 850
    // to 900 gives left 850 and right 800, a negative width, so the next line makes such a clip
    // empty before it reaches the blit and the sprites.
    clip = RECT{std::max(clip.left, area->left), std::max(clip.top, area->top), std::min(clip.right, area->right),
                std::min(clip.bottom, area->bottom)};
    if (clip.left >= clip.right || clip.top >= clip.bottom) clip = RECT{0, 0, 0, 0};
  }
  background->BlitTo(buffer, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, clip.left,
                     clip.top, NoColourKey);

  CSpriteList& sprites = m_document->GetSprites();
  // The list is walked from its end because the last sprite lies lowest; each later one paints
  // over those before it.
  for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev()) s->Draw(buffer, &clip);
}

// Returns 0 when the buffer cannot be made, and then marks nothing dirty.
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

void CAnimView::StickerAdded(CSprite* sprite) { MarkDirty(sprite); }

// Marks the place the sticker covers now, so it has to be called while the sprite still exists.
void CAnimView::MarkDirty(CSprite* sticker) {
  RECT bounds;
  sticker->GetBounds(&bounds);
  sticker->Invalidate(bounds);
}

// Flushed at once for the paint, and marked again so that the next idle step
// redraws the page once more.
void CAnimView::RepaintPage() {
  if (!m_document || !m_document->GetBackground()) return;
  RECT page;
  m_document->GetBackground()->GetBounds(&page);
  AddDirty(page);
  Flush(PageWindowHandle());
  AddDirty(page);
}

void CAnimView::CentreOnPointer(CSprite* sticker, int x, int y) {
  // The grab offset is taken from where the sticker stands after the move, and OnMouseMove
  // subtracts it again. With a width of 51 and the pointer at x 200 the sticker goes to 175 and
  // the offset is 25; a pointer at 210 then puts it at 185.
  sticker->MoveTo(x - sticker->GetWidth() / 2, y - sticker->GetHeight() / 2);
  m_grabX = x - sticker->GetX();
  m_grabY = y - sticker->GetY();
}

void CAnimView::PickUp(HWND page, CSprite* sticker, int x, int y) {
  m_dragging = 1;
  m_dragged = sticker;
  sticker->SetDepth(TopStickerDepth);
  SetCursorMode(CursorGrab);
  CentreOnPointer(sticker, x, y);
  PlayEffect(page, SoundPeel);
  SetCapture(page);
  // ClipCursor takes screen coordinates, unlike x and y here, which are the page's own.
  ClipCursor(&PageOnScreen);
}

// Unlike PickUp this does not clip the cursor, so only the clamping in OnMouseMove holds the
// pointer to the page.
void CAnimView::StartNewStickerDrag(HWND page, int x, int y, CSprite* sticker) {
  m_dragging = 1;
  SetCapture(page);
  m_dragged = sticker;
  SetCursorMode(CursorHidden);
  CentreOnPointer(sticker, x, y);
}

void CAnimView::ReleaseMouse() {
  ReleaseCapture();
  ClipCursor(nullptr);
}

void CAnimView::EndDrag(HWND page) {
  // A click that drops a carried sticker is followed by the button's release, which calls this
  // again; the test keeps that from counting as a second drop.
  if (!m_dragging) return;
  DropDraggedSticker(page);
  ChangeDone(SoundStick);
}

void CAnimView::DropDraggedSticker(HWND page) {
  // Read first, because letting go sets dragHidden back to 0.
  const int32_t wasNew = dragHidden;
  LetGoOfDraggedSticker();
  PlayEffect(page, SoundStick);
  if (wasNew) ShowFirstUseHelp(page, ShowMoveHelp, "MoveStkrDialogBkg");
}

void CAnimView::ChangeDone(int sound) {
  if (m_document) m_document->ChangeDone(sound);
}

void CAnimView::LetGoOfDraggedSticker() {
  if (!m_dragging) return;
  ReleaseMouse();
  m_dragging = 0;
  m_dragged = nullptr;
  dragHidden = 0;
  SetCursorMode(CursorHand);
}

// Takes the sprite out of the list and destroys it, without marking its place or reporting a
// change; both are left to the caller.
void CAnimView::DeleteSticker(CSprite* sticker) {
  if (!m_document) return;
  if (sticker == m_dragged) LetGoOfDraggedSticker();
  delete m_document->GetSprites().Remove(sticker);
}

int CAnimView::RemoveAt(HWND page, int x, int y) {
  CSprite* sticker = m_document ? m_document->GetSprites().HitTest(x, y) : nullptr;
  if (!sticker) return 0;
  // Must come before the deletion, which ends the sprite whose bounds are read.
  MarkDirty(sticker);
  DeleteSticker(sticker);
  PlayEffect(page, SoundRemove);
  ChangeDone(SoundRemove);
  return 1;
}

int CAnimView::FlipAt(HWND page, int x, int y) {
  CSprite* sticker = m_document ? m_document->GetSprites().HitTest(x, y) : nullptr;
  if (!sticker) return 0;
  MarkDirty(sticker);
  sticker->ToggleFlip();
  PlayEffect(page, SoundFlip);
  ChangeDone(SoundFlip);
  return 1;
}

// The corner pieces go too; the page rebuild that follows brings them back.
void CAnimView::ClearAll() {
  if (!m_document) return;
  CSpriteList& sprites = m_document->GetSprites();
  // Each deletion shortens the list, so the first sprite is fetched afresh every time. The change
  // is reported once, after the loop, however many sprites went.
  while (sprites.GetCount() > 0) {
    CSprite* sticker = sprites.GetFirst();
    MarkDirty(sticker);
    DeleteSticker(sticker);
  }
  ChangeDone(SoundClear);
}

void CAnimView::OnLButtonDown(HWND page, UINT, int x, int y) {
  // A click during a drag only drops the sticker; it does not also pick up or use a tool.
  if (m_dragging) {
    EndDrag(page);
    return;
  }
  // A left click uses the tool once: the cursor mode changes afterwards whether or not a sticker
  // was hit.
  if (cursorMode == CursorRemove) {
    RemoveAt(page, x, y);
    SetCursorMode(CursorArrow);
    return;
  }
  if (cursorMode == CursorFlip) {
    FlipAt(page, x, y);
    SetCursorMode(CursorHand);
    return;
  }
  CSprite* sticker = m_document ? m_document->GetSprites().HitTest(x, y) : nullptr;
  // A press on the bare page captures the mouse too, which is why OnLButtonUp releases it even
  // when no drag was under way.
  if (sticker)
    PickUp(page, sticker, x, y);
  else
    SetCapture(page);
}

void CAnimView::OnLButtonUp(HWND page, UINT, int, int) {
  EndDrag(page);
  ReleaseMouse();
}

void CAnimView::OnRButtonDown(HWND page, UINT keys, int x, int y) {
  WriteLog("CAnimView::OnRButtonDown");
  if (m_dragging) {
    // While the left button holds the sticker the right one is ignored; only a sticker carried
    // with the button up can be thrown away.
    if (keys & MK_LBUTTON) return;
    // A new sticker is dropped and taken away again: one change, or none.
    DropDraggedSticker(page);
    CSprite* top = m_document ? m_document->GetSprites().HitTest(x, y) : nullptr;
    if (top) {
      MarkDirty(top);
      DeleteSticker(top);
    }
    ChangeDone(SoundRemove);
    SetCursorMode(CursorArrow);
    stickerScreen.DeselectSticker();
    return;
  }
  if (cursorMode == CursorRemove || cursorMode == CursorFlip) {
    // Here a hit leaves the tool in hand for the next sticker, and a miss puts it down.
    int used = cursorMode == CursorRemove ? RemoveAt(page, x, y) : FlipAt(page, x, y);
    if (!used) {
      SetCursorMode(CursorArrow);
      stickerScreen.SetCurrentTool(NoControl);
    }
    return;
  }
  CSprite* sticker = m_document ? m_document->GetSprites().HitTest(x, y) : nullptr;
  if (!sticker) return;
  MarkDirty(sticker);
  sticker->ToggleFlip();
  SetCursorMode(CursorHand);
  PlayEffect(page, SoundFlip);
  ChangeDone(SoundFlip);
}

void CAnimView::OnMouseMove(HWND page, UINT, int x, int y) {
  if (m_dragging) {
    // m_dragged is set and cleared along with m_dragging, so it needs no test of its own.
    m_dragged->MoveTo(x - m_grabX, y - m_grabY);
    if (x < 0 || x > PageWidth || y < 0 || y > PageHeight) {
      // A pointer at x -5 is put back to 0; the clamped point is in page coordinates and has to be
      // converted for SetCursorPos.
      POINT clamped{std::clamp(x, 0, PageWidth), std::clamp(y, 0, PageHeight)};
      ClientToScreen(page, &clamped);
      SetCursorPos(clamped.x, clamped.y);
    }
    ApplyCursor();
    return;
  }
  // The mode is also what the click handlers read to know the tool, so hovering must not replace
  // it.
  if (cursorMode == CursorRemove || cursorMode == CursorFlip) return;
  bool over = m_document && m_document->GetSprites().HitTest(x, y);
  SetCursorMode(over ? CursorHand : CursorArrow);
}
