// SPDX-License-Identifier: GPL-3.0-or-later
// A 24-bit bottom-up bitmap in ordinary memory: backgrounds, sticker pictures,
// the corner sheet and the back buffer. Pictures are combined by copying
// rectangles between CMemoryDIBs, skipping a colour key, optionally mirrored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

class CFile;

// A colour key that matches no pixel: the copy is opaque.
constexpr COLORREF NoColourKey = 0xFFFFFFFF;
// The transparent colour of every sticker and corner piece.
constexpr COLORREF MagentaKey = RGB(255, 0, 255);

// Refused as outside the data image format (and far beyond any page).
constexpr LONG MaxImageSide = 16384;

class CMemoryDIB {
 public:
  CMemoryDIB(int width, int height);
  CMemoryDIB(const CMemoryDIB&) = delete;
  CMemoryDIB& operator=(const CMemoryDIB&) = delete;

  virtual ~CMemoryDIB();
  virtual int GetHeight() const;
  virtual int GetWidth() const;
  virtual void GetBounds(RECT* bounds) const;

  int Create(int width, int height);
  // Takes a copy of the header block and borrows the pixels (not freed here).
  int Attach(const BITMAPINFO* header, BYTE* pixels);
  int ReadBitmap(CFile& file);
  int ReadBitmapFile(const std::string& path);

  // The pixel pointers may be written through, so handing one out forgets
  // what keyed copies learnt of the pixels.
  BYTE* GetPixelPtr(int x, int y) const;
  BYTE* GetMirroredPixelPtr(int x, int y) const;
  int GetPixel(int x, int y, COLORREF& colour) const;
  int GetMirroredPixel(int x, int y, COLORREF& colour) const;

  // Copies the w x h block at (sx, sy) to (tx, ty) of the target; pixels equal
  // to the key stay unwritten. The caller keeps the block inside both images.
  // A keyed copy remembers where this picture's opaque pixels are, until the
  // pixels may have changed.
  void BlitTo(CMemoryDIB* target, int tx, int ty, int w, int h, int sx, int sy, COLORREF key) const;
  // The same from the left-right mirror image of this one; (sx, sy) are
  // mirrored coordinates.
  void MirrorBlitTo(CMemoryDIB* target, int tx, int ty, int w, int h, int sx, int sy, COLORREF key) const;

  // Row length in bytes for a 24-bit row of that width, padded to 4 bytes.
  static int StrideFor(int width) { return (3 * width + 3) & ~3; }
  int GetStride() const { return StrideFor(GetWidth()); }
  DWORD GetImageSize() const { return m_imageSize; }
  const BITMAPINFO* GetHeaderBlock() const { return m_header.get(); }
  BYTE* GetPixels() const;

 private:
  // The stretches of pixels that differ from one key, row by row as stored.
  struct OpaqueRuns {
    COLORREF key{NoColourKey};
    std::vector<uint32_t> rowFirstRun;  // index of each stored row's first run; one more at the end
    std::vector<std::pair<int, int>> runs;  // [begin, end) columns
  };

  void FreePixels();
  // Pixel addresses for this class's own reading and copying.
  BYTE* AddressOf(int x, int y) const;
  BYTE* MirroredAddressOf(int x, int y) const;
  bool HoldsBlock(int x, int y, int w, int h) const;
  // The rows of a block to copy into target, bottom row first (the lowest
  // address in both images); null pointers when the block does not lie
  // inside both.
  struct BlockRows {
    const BYTE* source;  // the block's bottom row, from its image's column 0
    BYTE* dest;          // the block's bottom row in target, at tx
    int sourceStride;
    int targetStride;
    int firstRow;  // the source row stored first, for the opaque runs
  };
  BlockRows RowsOfBlock(CMemoryDIB* target, int tx, int ty, int w, int h, int sx, int sy) const;
  const OpaqueRuns& RunsFor(COLORREF key) const;
  void ForgetRunsOfBorrowedPixels() const;

  std::unique_ptr<BITMAPINFO> m_header{};
  BYTE* m_pixels{nullptr};
  DWORD m_imageSize{0};
  bool m_ownsPixels{false};
  mutable std::unique_ptr<OpaqueRuns> m_opaqueRuns{};
};
