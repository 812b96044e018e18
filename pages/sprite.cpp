// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/sprite.h"

#include <algorithm>

#include "pages/binary_in_file.h"
#include "pages/binary_out_file.h"
#include "pages/sprite_observer.h"
#include "settings/log.h"

// The placeholder picture is replaced by Load before the sprite is shown.
CSprite::CSprite(int serial, int stickerNumber, const POINT* position)
    : CMemoryDIB(32, 32), m_serial{serial}, m_stickerNumber{stickerNumber} {
  // Without a position the sprite stays at 0, 0.
  if (position) {
    m_x = position->x;
    m_y = position->y;
  }
}

CSprite::CSprite() : CSprite(0, 0, nullptr) {}

CSprite::~CSprite() = default;

// The right and bottom edges lie just outside the picture: a 32 by 32 sprite at 100, 50 gives 100,
// 50, 132, 82.
void CSprite::GetBounds(RECT* bounds) const { *bounds = RECT{m_x, m_y, m_x + GetWidth(), m_y + GetHeight()}; }

int CSprite::GetX() const { return m_x; }

int CSprite::GetY() const { return m_y; }

int CSprite::GetDepth() const { return m_depth; }

// The observer isn't told. CSpriteList::Add renumbers with this while it loops over its sprites;
// SetDepth would call back into Reorder and change the list under that loop.
void CSprite::SetDepthQuiet(int depth) { m_depth = depth; }

bool CSprite::PartToDraw(const RECT* clip, RECT& part) const {
  GetBounds(&part);
  if (!clip) return true;
  part = RECT{std::max(part.left, clip->left), std::max(part.top, clip->top), std::min(part.right, clip->right),
              std::min(part.bottom, clip->bottom)};
  // Areas that only touch leave nothing: a sprite ending at 132 and a clip starting there give
  // left == right.
  return part.left < part.right && part.top < part.bottom;
}

void CSprite::Draw(CMemoryDIB* target, const RECT* clip) {
  if (!target || !m_visible) return;
  RECT r;
  if (!PartToDraw(clip, r)) return;
  // The offset into the picture is what the clip cuts off at the left and top: a sprite at x 100
  // with a clip from 110 is drawn from its column 10.
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (m_flipped)
    MirrorBlitTo(target, r.left, r.top, w, h, r.left - m_x, r.top - m_y, m_colourKey);
  else
    BlitTo(target, r.left, r.top, w, h, r.left - m_x, r.top - m_y, m_colourKey);
}

int CSprite::Load(CFile& file) {
  if (!ReadBitmap(file)) {
    WriteLog("Failed to load Sprite; CFile");
    return 0;
  }
  // Done only after a successful read, so a failed load leaves the key as it was.
  ResetColourKey();
  return 1;
}

int CSprite::Load(const std::string& name) {
  if (!ReadBitmapFile(name)) {
    WriteLog("Failed to load Sprite; LPSTR");
    return 0;
  }
  ResetColourKey();
  return 1;
}

void CSprite::ResetColourKey() { m_colourKey = MagentaKey; }

void CSprite::MoveTo(int x, int y) {
  RECT before, after;
  GetBounds(&before);
  m_x = x;
  m_y = y;
  GetBounds(&after);
  // Both areas are needed: the old one to uncover what lay beneath, the new one to show the
  // sprite.
  if (m_observer) m_observer->OnSpriteChanged(this, SpriteMoved, &before, &after);
}

void CSprite::SetDepth(int depth) {
  RECT bounds;
  GetBounds(&bounds);
  if (depth == m_depth) return;
  // Stored before the observer is told, because the list finds the new place from GetDepth. The
  // list may then renumber it: SetDepth(10) on a listed sticker puts it in front, and its depth
  // ends as 11.
  m_depth = depth;
  if (m_observer) m_observer->OnSpriteChanged(this, SpriteDepthChanged, &bounds, nullptr);
}

int CSprite::HitTest(int x, int y) {
  // The left-most column and the top row never hit.
  if (!(m_x < x && x < m_x + GetWidth() && m_y < y && y < m_y + GetHeight())) return 0;
  COLORREF colour;
  const int u = x - m_x, v = y - m_y;
  // A flipped sprite is read mirrored, so that the pixel tested is the one seen on the page. A
  // pixel that can't be read is no hit.
  if (!(m_flipped ? GetMirroredPixel(u, v, colour) : GetPixel(u, v, colour))) return 0;
  return colour != m_colourKey ? 1 : 0;
}

// The observer isn't owned. CSpriteList sets it in Add and clears it in Remove.
void CSprite::SetObserver(CSpriteObserver* observer) { m_observer = observer; }

void CSprite::Invalidate(const RECT& area) {
  if (m_observer) m_observer->OnSpriteChanged(this, SpriteInvalidated, &area, nullptr);
}

int CSprite::GetSerial() const { return m_serial; }

int CSprite::GetStickerNumber() const { return m_stickerNumber; }

int CSprite::IsVisible() const { return m_visible; }

int CSprite::IsHidden() const { return m_visible == 0 ? 1 : 0; }

// Changes of visibility and flip don't tell the observer; a redraw has to be asked for apart, as
// with Invalidate.
void CSprite::Show() { m_visible = 1; }

void CSprite::Hide() { m_visible = 0; }

void CSprite::SetVisible(int visible) { m_visible = visible; }

void CSprite::ToggleFlip() { m_flipped ^= 1; }

void CSprite::SetFlip(int flipped) { m_flipped = flipped; }

int CSprite::IsFlipped() const { return m_flipped; }

void CSprite::SaveToFile(const std::string& name) {
  CBinaryOutFile out(name);
  Serialize(out);
}

void CSprite::LoadFromFile(const std::string& name) {
  CBinaryInFile in(name);
  DeSerialize(in);
}

// The order must match DeSerialize and the record in save files. Serial number and visibility
// aren't kept.
void CSprite::Serialize(CBinaryOutFile& out) {
  out.WriteInt(m_stickerNumber);
  out.WriteInt(m_x);
  out.WriteInt(m_y);
  out.WriteInt(m_depth);
  out.WriteInt(m_flipped);
}

// Each field is stored as soon as it is read: a record cut short leaves the
// fields before the cut changed.
void CSprite::DeSerialize(CBinaryInFile& in) {
  // The observer isn't told of the new place or depth, so a sprite already in a list would keep
  // its old position there.
  m_stickerNumber = in.ReadInt();
  m_x = in.ReadInt();
  m_y = in.ReadInt();
  m_depth = in.ReadInt();
  m_flipped = in.ReadInt();
}
