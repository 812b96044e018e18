// SPDX-License-Identifier: GPL-3.0-or-later
// A sprite whose picture is a sheet of equal cells, rows x columns, of which
// one is shown: the corner pieces of a page are four cells of one picture.
#pragma once

#include "pages/sprite.h"

class CCellSprite : public CSprite {
 public:
  CCellSprite(int serial, int stickerNumber);

  ~CCellSprite() override;
  void GetBounds(RECT* bounds) const override;
  // Draws the shown cell whatever the visibility and flip flags say.
  void Draw(CMemoryDIB* target, const RECT* clip) override;
  int HitTest(int x, int y) override;

  virtual int GetRows() const;
  virtual int GetColumns() const;
  virtual int GetRow() const;
  virtual int GetColumn() const;
  // SetRows and SetColumns take the cell size from the picture loaded at that
  // moment and show row / column 0 again.
  virtual int SetRows(int rows);
  virtual int SetColumns(int columns);
  virtual int SetRow(int row);
  virtual int SetColumn(int column);
  virtual int GetCellHeight() const;
  virtual int GetCellWidth() const;

 private:
  void CellChanged();

  int m_rows{1};
  int m_columns{1};
  int m_row{0};
  int m_column{0};
  int m_cellHeight{0};
  int m_cellWidth{0};
};
