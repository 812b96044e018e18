// SPDX-License-Identifier: GPL-3.0-or-later
// The back buffer of the page: a DIB section the size of the page in which the
// page is composed, and the dirty rectangles that say where it is out of date.
// The derived view draws (Render); this class decides when and where, and
// copies the buffer to the window.
#pragma once

#include <list>
#include <memory>

#include "graphics/memory_dib.h"
#include "platform/win32.h"

class COffScreenBufferView {
 public:
  COffScreenBufferView();
  COffScreenBufferView(const COffScreenBufferView&) = delete;
  COffScreenBufferView& operator=(const COffScreenBufferView&) = delete;

  virtual void Render(const RECT* area) = 0;
  virtual ~COffScreenBufferView();
  virtual void GetBounds(RECT* bounds);
  // The framed picture that printing puts on paper is 4 pixels larger each way.
  virtual void GetPrintBounds(RECT* bounds);

  int CreateBuffer(HWND window, const CMemoryDIB& model);
  void AddDirty(const RECT& area);
  void Flush(HWND window);
  void Paint(HWND window, const RECT& area);
  // The whole page, rendered afresh, framed onto the printer at `placement`
  // (x, y, width, height in device pixels).
  void Print(HDC printer, const RECT* placement);
  void DrawToPrinter(HDC printer, const RECT* placement);

  CMemoryDIB* GetBuffer() const { return m_buffer.get(); }
  HBITMAP GetSection() const { return m_section; }
  const std::list<RECT>& GetDirtyList() const { return m_dirty; }

 private:
  void DeleteSection();

  std::unique_ptr<CMemoryDIB> m_buffer{};
  HBITMAP m_section{nullptr};
  std::list<RECT> m_dirty{};  // newest first
};
