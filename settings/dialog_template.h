// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory templates of the bitmap dialogs: static descriptors, turned
// into a standard dialog template at each showing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/win32.h"

// Sizes and positions count two pixels each in the system font; they become
// dialog units with the base units when the template is built. An empty
// string means none (no menu, the standard dialog class, no caption).
struct DialogTemplateDesc {
  DWORD style;
  WORD x, y, width, height;
  const char16_t* menu;
  const char16_t* windowClass;
  const char16_t* caption;
  WORD pointSize;  // point size and face only with DS_SETFONT
  const char16_t* faceName;
};

// A template's item list ends with an entry whose class is null.
struct DialogItemDesc {
  int32_t x, y, width, height, id;
  DWORD style;  // WS_CHILD is added when the template is built
  const char16_t* windowClass;
  const char16_t* text;
};

inline constexpr int NumberOfDialogTemplates = 1;
inline constexpr size_t DialogTemplateBlockSize = 4096;

extern const DialogTemplateDesc DialogTemplates[NumberOfDialogTemplates];
// Each template's items; null until FillDialogTemplateTable has run.
extern const DialogItemDesc* DialogTemplateItems[NumberOfDialogTemplates];

// The start-up step that gives each template its item list; called once
// before the message loop.
void FillDialogTemplateTable();

// Writes template `index` for the given dialog base units (GetDialogBaseUnits'
// layout) into a zeroed block. The number of bytes written, or 0 for an
// unknown index or a template that doesn't fit.
size_t WriteDialogTemplate(int index, LONG baseUnits, std::span<BYTE> block);

// A fixed global block holding the finished template, or null. The caller
// frees it with GlobalFree.
HGLOBAL BuildDialogTemplate(int index);
