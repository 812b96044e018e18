// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer modes shared by the window procedures, the page view and the
// sticker screen, and the cursor of each.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win32.h"

enum CursorMode : int32_t {
  CursorArrow = 0,
  CursorHand = 1,
  CursorGrab = 2,
  CursorWait = 3,
  CursorRemove = 4,
  CursorFlip = 5,
  CursorHidden = 7,
};

constexpr int CursorModeCount = 6;

// One loaded cursor per mode 0 to 5; each is destroyed with the table.
class CCursorTable {
 public:
  CCursorTable() = default;
  CCursorTable(const CCursorTable&) = delete;
  CCursorTable& operator=(const CCursorTable&) = delete;
  ~CCursorTable();

  // Loads the six cursor resources in mode order; one that can't be loaded stays null.
  void Load(HINSTANCE instance);
  HCURSOR operator[](int mode) const;

 private:
  void DestroyAll();

  std::array<HCURSOR, CursorModeCount> m_cursors{};
};

extern CCursorTable CursorTable;
extern CursorMode cursorMode;
// Set while the pointer is hidden for a new sticker that follows the mouse;
// only the drop clears it.
extern int32_t dragHidden;

void SetCursorMode(CursorMode mode);
void ApplyCursor();
