// SPDX-License-Identifier: GPL-3.0-or-later
// A picture on the page: a sticker the child placed, or a corner piece. The
// sprite is its own picture (CMemoryDIB) with a place, a depth that decides
// what lies over what, a left-right flip and a visibility flag. It tells its
// observer of changes so that the right areas get redrawn.
#pragma once

#include <string>

#include "graphics/memory_dib.h"
#include "pages/serializable.h"
#include "platform/win32.h"

class CFile;
class CSpriteObserver;

// A sticker's depth while it is new or picked up: on top of all stickers.
constexpr int TopStickerDepth = 10;
// What the sprite list gives the top-most placed sticker when it renumbers.
constexpr int FirstStickerDepth = 11;

class CSprite : public CMemoryDIB, public CSerializable {
 public:
  CSprite(int serial, int stickerNumber, const POINT* position);
  CSprite();

  ~CSprite() override;
  void GetBounds(RECT* bounds) const override;
  virtual int GetX() const;
  virtual int GetY() const;
  virtual int GetDepth() const;
  virtual void SetDepthQuiet(int depth);
  virtual void Draw(CMemoryDIB* target, const RECT* clip);
  virtual int Load(CFile& file);
  virtual int Load(const std::string& name);
  virtual void ResetColourKey();
  virtual void MoveTo(int x, int y);
  virtual void SetDepth(int depth);
  virtual int HitTest(int x, int y);
  virtual void SetObserver(CSpriteObserver* observer);
  virtual void Invalidate(const RECT& area);
  virtual int GetSerial() const;
  virtual int GetStickerNumber() const;
  virtual int IsVisible() const;
  virtual int IsHidden() const;
  virtual void Show();
  virtual void Hide();
  virtual void SetVisible(int visible);
  virtual void ToggleFlip();
  virtual void SetFlip(int flipped);
  virtual int IsFlipped() const;
  virtual void SaveToFile(const std::string& name);
  virtual void LoadFromFile(const std::string& name);

  void Serialize(CBinaryOutFile& out) override;
  void DeSerialize(CBinaryInFile& in) override;

  COLORREF GetColourKey() const { return m_colourKey; }

 protected:
  CSpriteObserver* GetObserver() const { return m_observer; }
  // The part of the sprite's bounds inside clip (all of them without one);
  // false when nothing of it is left to draw.
  bool PartToDraw(const RECT* clip, RECT& part) const;

 private:
  int m_x{0};
  int m_y{0};
  int m_depth{TopStickerDepth};
  COLORREF m_colourKey{MagentaKey};
  CSpriteObserver* m_observer{nullptr};
  int m_serial{0};
  int m_stickerNumber{0};
  int m_visible{1};
  int m_flipped{0};
};
