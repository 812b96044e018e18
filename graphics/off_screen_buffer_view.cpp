// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/off_screen_buffer_view.h"

#include <algorithm>

#include "settings/log.h"

namespace {

// Rectangles that only touch along an edge do not intersect.
bool Intersect(const RECT& a, const RECT& b, RECT* out) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return false;
  if (out) *out = r;
  return true;
}

}  // namespace

COffScreenBufferView::COffScreenBufferView() = default;

COffScreenBufferView::~COffScreenBufferView() {
  // The buffer borrows the section's pixels, so it goes before the section that owns them.
  m_buffer.reset();
  DeleteSection();
}

void COffScreenBufferView::DeleteSection() {
  if (m_section) DeleteObject(m_section);
  m_section = nullptr;
}

void COffScreenBufferView::GetBounds(RECT* bounds) {
  *bounds = RECT{0, 0, 0, 0};
  if (m_buffer) m_buffer->GetBounds(bounds);
}

void COffScreenBufferView::GetPrintBounds(RECT* bounds) {
  GetBounds(bounds);
  // Room for the frame that DrawToPrinter adds, two pixels on each side.
  bounds->right += 4;
  bounds->bottom += 4;
}

// Gives the back buffer the size and format of the model. The section owns the pixels and m_buffer
// borrows them, so what is drawn into the buffer is what Paint copies to the window.
int COffScreenBufferView::CreateBuffer(HWND window, const CMemoryDIB& model) {
  // The size given here does not last, since Attach replaces both header and pixels. The old
  // buffer goes now, before its section is deleted below.
  m_buffer = std::make_unique<CMemoryDIB>(32, 32);
  HDC dc = GetDC(window);
  DeleteSection();
  void* bits = nullptr;
  const BITMAPINFO* header = model.GetHeaderBlock();
  if (header) m_section = CreateDIBSection(dc, header, DIB_RGB_COLORS, &bits, nullptr, 0);
  int result = 1;
  // A model without a header leaves m_section null and fails here as well.
  if (!m_section || !m_buffer->Attach(header, static_cast<BYTE*>(bits))) {
    WriteLog("Failed to create off screen dib");
    m_buffer.reset();
    result = 0;
  }
  ReleaseDC(window, dc);
  return result;
}

void COffScreenBufferView::AddDirty(const RECT& area) {
  // Only the newest entry is merged with: a drag's consecutive positions stay one rectangle.
  if (!m_dirty.empty() && Intersect(m_dirty.front(), area, nullptr)) {
    const RECT& newest = m_dirty.front();
    // The merged rectangle spans both areas and may cover more than either: (0, 0, 10, 10) and (5,
    // 5, 20, 20) become (0, 0, 20, 20).
    RECT merged{std::min(newest.left, area.left), std::min(newest.top, area.top),
                std::max(newest.right, area.right), std::max(newest.bottom, area.bottom)};
    m_dirty.front() = merged;
    return;
  }
  m_dirty.push_front(area);
}

void COffScreenBufferView::Flush(HWND window) {
  if (m_buffer) {
    // Everything is composed before the first copy: the window never shows a half-drawn page.
    for (const RECT& area : m_dirty) Render(&area);
    for (const RECT& area : m_dirty) Paint(window, area);
  }
  // The list is emptied even without a buffer, so old areas do not pile up.
  m_dirty.clear();
}

void COffScreenBufferView::Paint(HWND window, const RECT& area) {
  if (!m_buffer || !m_section) return;
  RECT bounds, clipped;
  m_buffer->GetBounds(&bounds);
  // A dirty area may reach past the page; only the part inside is copied, and nothing when they do
  // not overlap.
  if (!Intersect(area, bounds, &clipped)) return;

  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, m_section);
  // Source and destination use the same coordinates: the buffer's top left corner is the origin of
  // the window's client area.
  BitBlt(dc, clipped.left, clipped.top, clipped.right - clipped.left, clipped.bottom - clipped.top, memory,
         clipped.left, clipped.top, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(window, dc);
}
