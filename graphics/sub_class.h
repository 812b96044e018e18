// SPDX-License-Identifier: GPL-3.0-or-later
// Window subclassing of the bitmap buttons: a class-wide procedure in front
// of each button window's own, which keeps the pointer an arrow over buttons
// and records the hover and pressed looks the screens draw.
#pragma once

#include <cstdint>
#include <map>

#include "platform/win32.h"
#include "settings/file_catalogue.h"

class CSubclass {
 public:
  CSubclass() = default;
  CSubclass(const CSubclass&) = delete;
  CSubclass& operator=(const CSubclass&) = delete;

  // Passes the message on to the window's previous procedure.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual ~CSubclass() = default;
  // Attaches to the window, or detaches with null; returns 1.
  virtual int Subclass(HWND window) = 0;

  int32_t hoverState{0};  // sticker kind: 0 normal, 1 pointer over, 2 pressed, 3 released inside
  int32_t tracking{0};    // sticker kind: a leave notification has been asked for
  HWND window{nullptr};
  WNDPROC m_pOldWndProc{nullptr};

 protected:
  using Map = std::map<HWND, CSubclass*>;
  int Attach(HWND target, WNDPROC procedure, Map& map);
  int Detach(Map& map);
};

// The kinds' window procedures.
LRESULT CALLBACK StickerButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TabButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TitleButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One kind per use; they differ in the procedure they install. Each kind has
// its class-wide array of objects and its map from window to object.
template <WNDPROC Procedure, size_t Count>
class CSubclassKind : public CSubclass {
 public:
  ~CSubclassKind() override { Subclass(nullptr); }
  int Subclass(HWND target) override { return target ? Attach(target, Procedure, KindMap()) : Detach(KindMap()); }

  static CSubclass* Find(HWND target) {
    auto found = KindMap().find(target);
    return found == KindMap().end() ? nullptr : found->second;
  }

  // Never destroyed, so that the objects can still detach at exit.
  static Map& KindMap() {
    static Map* map = new Map;
    return *map;
  }

  static constexpr int32_t ObjectCount = static_cast<int32_t>(Count);
  // Made at start-up and, like the map, never destroyed: the button groups
  // are static objects too, and their destructors detach these at exit, in
  // whatever order the program's static objects go.
  static inline CSubclassKind* const objects = new CSubclassKind[Count];
};

using CStickerSubclass = CSubclassKind<StickerButtonProc, StickersPerSheet>;
using CTabSubclass = CSubclassKind<TabButtonProc, NumberOfSheets>;
using CToolSubclass = CSubclassKind<ToolButtonProc, NumberOfTools>;
using CTitleSubclass = CSubclassKind<TitleButtonProc, 1>;
