// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/button_group.h"

CButtonGroup::CButtonGroup(int32_t windowCount, int32_t faceCount)
    : m_faces{std::make_unique<CButtonImage[]>(static_cast<size_t>(faceCount))},
      m_faceCount{faceCount},
      m_windowCount{windowCount} {}

CButtonGroup::CButtonGroup(int32_t count) : CButtonGroup(count, count) {}

CButtonGroup::~CButtonGroup() = default;

// Both tables and faces are indexed alike, so the array needs at least m_faceCount entries. The
// table is set first because the load reads from it.
void CButtonGroup::LoadImages(const ImageCellTable tables[], HWND window) {
  for (int32_t i = 0; i < m_faceCount; ++i) {
    m_faces[i].SetTable(&tables[i]);
    m_faces[i].LoadFromTable(window);
  }
}

void CButtonGroup::CreateButtons(HWND parent, ButtonLayout layout[]) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(parent, GWL_HINSTANCE)));
  for (int32_t i = 0; i < m_windowCount; ++i) {
    ButtonLayout& place = layout[i];
    // For a child window the menu argument carries the control's id, and BS_OWNERDRAW leaves the
    // painting to the parent.
    place.window = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place.x, place.y,
                                   place.width, place.height, parent,
                                   reinterpret_cast<HMENU>(static_cast<LONG_PTR>(place.id)), instance, nullptr);
  }
  // The caller's array is kept, not copied: WindowAt reads the handles from it, so it must outlive
  // the group.
  m_layout = layout;
}

int CButtonGroup::DrawButton(HDC target, int32_t state, int32_t face, const POINT* at) {
  // An unknown face draws nothing and gives 0; a null position means the target's origin.
  if (face < 0 || face >= m_faceCount) return 0;
  static constexpr POINT origin{0, 0};
  return m_faces[face].DrawState(target, state, at ? at : &origin);
}
