// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/unsaved_pages.h"

void CUnsavedPages::Keep(int page, std::vector<StickerRecord> stickers, SaveFailure failure) {
  m_pages[page] = std::move(stickers);
  m_lastFailure = std::move(failure);
  m_failed = true;
}

void CUnsavedPages::Forget(int page) { m_pages.erase(page); }

const std::vector<StickerRecord>* CUnsavedPages::Find(int page) const {
  auto found = m_pages.find(page);
  return found == m_pages.end() ? nullptr : &found->second;
}

std::vector<int> CUnsavedPages::Pages() const {
  std::vector<int> pages;
  for (const auto& [page, stickers] : m_pages) pages.push_back(page);
  return pages;
}

bool CUnsavedPages::TakeFirstFailure() {
  if (!m_failed || m_firstFailureTaken) return false;
  m_firstFailureTaken = true;
  return true;
}
