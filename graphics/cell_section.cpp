// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/cell_section.h"

#include "pages/file_manager.h"
#include "settings/language_pictures.h"

CCellSection::CCellSection() = default;

CCellSection::~CCellSection() = default;

int CCellSection::DrawCell(HDC target, int n, const POINT* at) {
  if (!m_table || n < 0 || n >= m_table->cellCount) return 0;
  return DrawPart(target, at, &m_table->cells[n]);
}

int CCellSection::DrawPart(HDC target, const POINT* at, const ImageCell* part) {
  return CDIBSection::Draw(target, at, part);
}

void CCellSection::LoadFromTable(HWND window) {
  if (!m_table) return;
  // An unopened file delivers no bytes, so a missing picture is logged by ReadSection.
  CFileManager file(1);
  file.OpenRead(PictureInLanguage(m_table->path));
  ReadSection(file, window);
  file.Close();
}
