// SPDX-License-Identifier: GPL-3.0-or-later
// A DIB section whose picture holds several cells, of which one is drawn at a
// time; the cells and the file come from a static table of the screen.
#pragma once

#include "graphics/dib_section.h"

struct ImageCellTable {
  int32_t cellCount;
  const ImageCell* cells;
  const char* path;
};

class CCellSection : public CDIBSection {
 public:
  CCellSection();

  ~CCellSection() override;
  // Draws cell n (below the table's cell count) at `at` through DrawPart.
  virtual int DrawCell(HDC target, int n, const POINT* at);
  virtual int DrawPart(HDC target, const POINT* at, const ImageCell* part);

  // Reads the table's file; failures are logged, not reported.
  void LoadFromTable(HWND window);
  void SetTable(const ImageCellTable* table) { m_table = table; }
  const ImageCellTable* GetTable() const { return m_table; }

 private:
  const ImageCellTable* m_table{nullptr};
};
