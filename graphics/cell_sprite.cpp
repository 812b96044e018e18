// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/cell_sprite.h"

#include "pages/sprite_observer.h"
#include "settings/log.h"

// Shows one cell of a sheet picture by adding an offset, made from the current row and column, to
// each picture coordinate it reads. Drawing and hit testing share that offset, so a click is
// judged against the cell on show. The grid setters divide the picture's size at that moment, so
// the picture has to be loaded before they are called; SetRow and SetColumn then choose a cell and
// tell the observer.
CCellSprite::CCellSprite(int serial, int stickerNumber)
    : CSprite(serial, stickerNumber, nullptr), m_cellHeight{GetHeight()}, m_cellWidth{GetWidth()} {}

CCellSprite::~CCellSprite() = default;

void CCellSprite::GetBounds(RECT* bounds) const {
  *bounds = RECT{GetX(), GetY(), GetX() + m_cellWidth, GetY() + m_cellHeight};
}

void CCellSprite::Draw(CMemoryDIB* target, const RECT* clip) {
  RECT r;
  if (!target || !PartToDraw(clip, r)) return;
  // Maps the clipped corner back into the sheet: with the sprite at x 100, cells 20 wide and
  // column 2, a clip starting at 105 reads from 5 + 40 = 45.
  const int sx = r.left - GetX() + m_column * m_cellWidth;
  const int sy = r.top - GetY() + m_row * m_cellHeight;
  if (sx < 0 || sx > GetWidth() || sy < 0 || sy > GetHeight()) return;
  BlitTo(target, r.left, r.top, r.right - r.left, r.bottom - r.top, sx, sy, GetColourKey());
}

int CCellSprite::HitTest(int x, int y) {
  const int dx = x - GetX(), dy = y - GetY();
  if (!(0 < dx && dx < m_cellWidth && 0 < dy && dy < m_cellHeight)) return 0;
  COLORREF colour;
  if (!GetPixel(dx + m_column * m_cellWidth, dy + m_row * m_cellHeight, colour)) return 0;
  // Key-coloured pixels are no hit, so the transparent surroundings of a shape answer 0.
  return colour != GetColourKey() ? 1 : 0;
}

int CCellSprite::GetRows() const { return m_rows; }

int CCellSprite::GetColumns() const { return m_columns; }

int CCellSprite::GetRow() const { return m_row; }

int CCellSprite::GetColumn() const { return m_column; }

int CCellSprite::SetRows(int rows) {
  if (rows < 1) {
    WriteLog("Invalid number of rows");
    return 0;
  }
  // The division rounds down: a height of 100 in 3 rows gives cells of 33, and the last pixel row
  // belongs to no cell.
  const int h = GetHeight() / rows;
  if (h < 1) {
    WriteLog("Can't make them that small");
    return 0;
  }
  m_rows = rows;
  m_row = 0;
  m_cellHeight = h;
  return 1;
}

int CCellSprite::SetColumns(int columns) {
  if (columns < 1) return 0;
  const int w = GetWidth() / columns;
  if (w < 1) {
    WriteLog("Can't make them that small");
    return 0;
  }
  m_columns = columns;
  m_column = 0;
  m_cellWidth = w;
  return 1;
}

void CCellSprite::CellChanged() {
  if (!GetObserver()) return;
  RECT bounds;
  GetBounds(&bounds);
  GetObserver()->OnSpriteChanged(this, SpriteCellChanged, &bounds, nullptr);
}

int CCellSprite::SetRow(int row) {
  if (row < 0 || row >= m_rows) {
    WriteLog("Invalid row");
    return 0;
  }
  // Choosing the shown row again also returns 0, but without a log entry or a notice to the
  // observer.
  if (row == m_row) return 0;
  m_row = row;
  CellChanged();
  return 1;
}

int CCellSprite::SetColumn(int column) {
  if (column < 0 || column >= m_columns) {
    WriteLog("Invalid column");
    return 0;
  }
  if (column == m_column) return 0;
  m_column = column;
  CellChanged();
  return 1;
}

int CCellSprite::GetCellHeight() const { return m_cellHeight; }

int CCellSprite::GetCellWidth() const { return m_cellWidth; }
