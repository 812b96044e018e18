// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cursor_mode.h"

namespace {

// In mode order, CursorArrow to CursorFlip.
constexpr std::array<const char*, CursorModeCount> CursorResourceNames{
    "ArrowCursor", "HandCursor", "HandCursor2", "HourCursor", "RemoveCursor", "FlipCursor",
};

}  // namespace

CCursorTable CursorTable;
CursorMode cursorMode{CursorArrow};
int32_t dragHidden{0};

CCursorTable::~CCursorTable() { DestroyAll(); }

void CCursorTable::DestroyAll() {
  for (HCURSOR& cursor : m_cursors) {
    if (cursor) DestroyCursor(cursor);
    // Nulled so that a later Load or the destructor can't destroy the same handle twice.
    cursor = nullptr;
  }
}

void CCursorTable::Load(HINSTANCE instance) {
  DestroyAll();
  for (int mode = 0; mode < CursorModeCount; ++mode)
    m_cursors[mode] = static_cast<HCURSOR>(LoadImageA(instance, CursorResourceNames[mode], IMAGE_CURSOR, 0, 0, 0));
}

HCURSOR CCursorTable::operator[](int mode) const {
  // CursorHidden is 7, outside the six entries, so it gives null rather than reading past the
  // array.
  if (mode < 0 || mode >= CursorModeCount) return nullptr;
  return m_cursors[mode];
}

// The system's display counter is lowered exactly once while the mode is
// CursorHidden and is balanced otherwise.
void SetCursorMode(CursorMode mode) {
  // During a new sticker's drag, a request for the hand, say, leaves the pointer hidden, and
  // lowers the counter only if it was showing. The arrow alone passes, and shows the pointer even
  // with dragHidden still set.
  if (dragHidden && mode != CursorArrow) {
    if (cursorMode != CursorHidden) {
      ShowCursor(FALSE);
      cursorMode = CursorHidden;
    }
    return;
  }
  if (mode == CursorHidden) {
    ShowCursor(FALSE);
    dragHidden = 1;
  }
  // Asking for CursorHidden when already hidden lowers the counter above and raises it here, for
  // no net change.
  if (cursorMode == CursorHidden) ShowCursor(TRUE);
  cursorMode = mode;
}

void ApplyCursor() {
  if (cursorMode != CursorHidden) SetCursor(CursorTable[cursorMode]);
}
