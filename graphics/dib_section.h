// SPDX-License-Identifier: GPL-3.0-or-later
// A system bitmap (DIB section) read from a data image file of any depth and
// copied to a device context whole or in parts: screen pictures and button
// faces.
#pragma once

#include <memory>

#include "platform/win32.h"

class CFile;

// A part of a picture in pixels, y counted from the top.
struct ImageCell {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

class CDIBSection {
 public:
  CDIBSection();
  CDIBSection(const CDIBSection&) = delete;
  CDIBSection& operator=(const CDIBSection&) = delete;

  // The file is read from its current position; the window lends its DC.
  virtual int ReadSection(CFile& file, HWND window);
  // Copies the part (the whole picture when part is null) to the target at `at`.
  virtual int Draw(HDC target, const POINT* at, const ImageCell* part);
  virtual void FreeSection();
  virtual ~CDIBSection();

  int ComputeMetrics();

  HBITMAP GetSection() const { return m_section; }
  const BITMAPINFOHEADER* GetInfoHeader() const;

 private:
  bool HeaderInFormat(DWORD headerBytes) const;

  HBITMAP m_section{nullptr};
  void* m_pixels{nullptr};
  std::unique_ptr<BYTE[]> m_header{};  // info header and colour table, as read
  DWORD m_imageSize{0};
};
