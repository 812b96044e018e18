// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/memory_dib.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "settings/log.h"

namespace {

// Byte pattern of a key as stored (blue, green, red); false for keys that no
// 24-bit pixel can equal, such as NoColourKey.
bool KeyBytes(COLORREF key, BYTE (&bytes)[3]) {
  if (key > 0x00FFFFFF) return false;
  // A COLORREF has red in its lowest byte while a stored pixel starts with blue, so RGB(10, 20,
  // 30) becomes the bytes 30, 20, 10.
  bytes[0] = GetBValue(key);
  bytes[1] = GetGValue(key);
  bytes[2] = GetRValue(key);
  return true;
}

bool IsKey(const BYTE* pixel, const BYTE (&key)[3]) {
  return pixel[0] == key[0] && pixel[1] == key[1] && pixel[2] == key[2];
}

}  // namespace

// A constructor can't return the result of Create: after a refused size or a failed allocation the
// image has width and height 0 and GetPixels gives null.
CMemoryDIB::CMemoryDIB(int width, int height) { Create(width, height); }

CMemoryDIB::~CMemoryDIB() { FreePixels(); }

int CMemoryDIB::GetHeight() const { return m_header ? m_header->bmiHeader.biHeight : 0; }

int CMemoryDIB::GetWidth() const { return m_header ? m_header->bmiHeader.biWidth : 0; }

void CMemoryDIB::GetBounds(RECT* bounds) const { *bounds = RECT{0, 0, GetWidth(), GetHeight()}; }

// Deletes the pixels only when they are owned; borrowed ones are just forgotten. The header is
// left alone, so each caller has to reset or replace it as well.
void CMemoryDIB::FreePixels() {
  m_opaqueRuns.reset();
  if (m_ownsPixels) delete[] m_pixels;
  m_pixels = nullptr;
  m_ownsPixels = false;
}

int CMemoryDIB::Create(int width, int height) {
  m_header.reset();
  FreePixels();
  m_imageSize = 0;
  // The limit also keeps the size below within a DWORD: the largest image takes 49152 * 16384 =
  // 805306368 bytes.
  if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide) return 0;

  auto header = std::unique_ptr<BITMAPINFO>(new (std::nothrow) BITMAPINFO{});
  if (!header) return 0;
  BITMAPINFOHEADER& info = header->bmiHeader;
  info.biSize = sizeof(BITMAPINFOHEADER);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;

  DWORD size = static_cast<DWORD>(StrideFor(width)) * static_cast<DWORD>(height);
  BYTE* pixels = new (std::nothrow) BYTE[size];
  if (!pixels) return 0;
  // The members are set only after both allocations have succeeded, so a header never stands
  // without pixels here.
  m_header = std::move(header);
  m_pixels = pixels;
  m_ownsPixels = true;
  m_imageSize = size;
  return 1;
}

int CMemoryDIB::Attach(const BITMAPINFO* header, BYTE* pixels) {
  if (!header || !pixels) return 0;
  // The copy is made before the old pixels are given up, so a failed allocation leaves the image
  // as it was.
  auto copy = std::unique_ptr<BITMAPINFO>(new (std::nothrow) BITMAPINFO{*header});
  if (!copy) return 0;
  m_header = std::move(copy);
  // This also clears m_ownsPixels, which marks the new pixels as borrowed and keeps the destructor
  // from deleting them.
  FreePixels();
  m_pixels = pixels;
  // GetWidth and GetHeight already answer from the new header here. StrideFor counts three bytes a
  // pixel, so the header must describe 24-bit rows.
  m_imageSize = static_cast<DWORD>(StrideFor(GetWidth())) * static_cast<DWORD>(GetHeight());
  return 1;
}

BYTE* CMemoryDIB::AddressOf(int x, int y) const {
  int width = GetWidth(), height = GetHeight();
  if (!m_pixels || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  // Rows are stored bottom first: in an image 10 wide and 4 high the stride is 32, and pixel (2,
  // 1) lies at (4 - 1 - 1) * 32 + 3 * 2 = 70.
  return m_pixels + static_cast<size_t>(height - 1 - y) * StrideFor(width) + 3 * static_cast<size_t>(x);
}

BYTE* CMemoryDIB::GetPixelPtr(int x, int y) const {
  m_opaqueRuns.reset();
  return AddressOf(x, y);
}

BYTE* CMemoryDIB::MirroredAddressOf(int x, int y) const {
  if (x < 0 || x >= GetWidth()) return nullptr;
  // In an image 10 wide, mirrored column 0 is stored column 9.
  return AddressOf(GetWidth() - 1 - x, y);
}

BYTE* CMemoryDIB::GetMirroredPixelPtr(int x, int y) const {
  m_opaqueRuns.reset();
  return MirroredAddressOf(x, y);
}

BYTE* CMemoryDIB::GetPixels() const {
  m_opaqueRuns.reset();
  return m_pixels;
}

namespace {

int ColourAt(const BYTE* pixel, COLORREF& colour) {
  if (!pixel) {
    WriteLog("Out of range pixel coords");
    return 0;
  }
  colour = RGB(pixel[2], pixel[1], pixel[0]);
  return 1;
}

}  // namespace

// Reads through AddressOf rather than GetPixelPtr, so asking for a colour does not throw away the
// remembered runs. Outside the image the colour is 0 and the result 0.
int CMemoryDIB::GetPixel(int x, int y, COLORREF& colour) const {
  colour = 0;
  return ColourAt(AddressOf(x, y), colour);
}

int CMemoryDIB::GetMirroredPixel(int x, int y, COLORREF& colour) const {
  colour = 0;
  return ColourAt(MirroredAddressOf(x, y), colour);
}

// Compares the pixels with the key once and keeps the result, so further copies with the same key
// can skip that work. One key is remembered at a time; another one replaces it. The callers have
// checked that the key has a byte pattern and that the image has pixels. The reference holds only
// until the runs are next dropped.
const CMemoryDIB::OpaqueRuns& CMemoryDIB::RunsFor(COLORREF key) const {
  if (m_opaqueRuns && m_opaqueRuns->key == key) return *m_opaqueRuns;
  auto found = std::make_unique<OpaqueRuns>();
  found->key = key;
  BYTE keyBytes[3]{};
  KeyBytes(key, keyBytes);
  const int width = GetWidth(), height = GetHeight(), stride = GetStride();
  found->rowFirstRun.reserve(height + 1);
  for (int row = 0; row < height; ++row) {
    found->rowFirstRun.push_back(static_cast<uint32_t>(found->runs.size()));
    const BYTE* pixels = m_pixels + static_cast<size_t>(row) * stride;
    int i = 0;
    while (i < width) {
      while (i < width && IsKey(pixels + 3 * i, keyBytes)) ++i;
      int begin = i;
      while (i < width && !IsKey(pixels + 3 * i, keyBytes)) ++i;
      // With key pixels in columns 0, 1 and 4 of a row 6 wide, the runs are [2, 4) and [5, 6). A
      // row that ends in key pixels arrives here with i equal to begin and adds nothing.
      if (i > begin) found->runs.emplace_back(begin, i);
    }
  }
  // The extra entry lets the last row find its end at index row + 1 like the others.
  found->rowFirstRun.push_back(static_cast<uint32_t>(found->runs.size()));
  m_opaqueRuns = std::move(found);
  return *m_opaqueRuns;
}

// Borrowed pixels are written by their lender behind this image's back, so
// what a copy learnt of them holds only for that copy.
void CMemoryDIB::ForgetRunsOfBorrowedPixels() const {
  if (!m_ownsPixels) m_opaqueRuns.reset();
}

// Callers clip before copying; a block that still sticks out is dropped
// rather than written past the end of a buffer.
bool CMemoryDIB::HoldsBlock(int x, int y, int w, int h) const {
  // The sizes are compared by subtraction, because x + w could overflow for large arguments.
  return m_pixels && x >= 0 && y >= 0 && w <= GetWidth() - x && h <= GetHeight() - y;
}

CMemoryDIB::BlockRows CMemoryDIB::RowsOfBlock(CMemoryDIB* target, int tx, int ty, int w, int h, int sx,
                                              int sy) const {
  if (!target || w <= 0 || h <= 0) return {};
  if (!HoldsBlock(sx, sy, w, h) || !target->HoldsBlock(tx, ty, w, h)) return {};
  // The target is about to be written, so what was learnt of its pixels no longer holds.
  target->m_opaqueRuns.reset();
  // Turns a row counted from the top into a stored one: in a picture 10 high, a block with sy 2
  // and h 3 covers rows 2 to 4, stored as rows 7 to 5, so firstRow is 5.
  const int firstRow = GetHeight() - sy - h;
  return {m_pixels + static_cast<size_t>(firstRow) * GetStride(), target->AddressOf(tx, ty + h - 1), GetStride(),
          target->GetStride(), firstRow};
}

void CMemoryDIB::BlitTo(CMemoryDIB* target, int tx, int ty, int w, int h, int sx, int sy, COLORREF key) const {
  auto [source, dest, sourceStride, targetStride, firstRow] = RowsOfBlock(target, tx, ty, w, h, sx, sy);
  if (!source) return;

  BYTE keyBytes[3];
  if (!KeyBytes(key, keyBytes)) {
    const size_t run = 3 * static_cast<size_t>(w);
    for (int row = 0; row < h; ++row, source += sourceStride, dest += targetStride)
      std::memcpy(dest, source + 3 * static_cast<size_t>(sx), run);
    return;
  }
  // Only the opaque stretches are copied, each in one go; key pixels are never looked at again.
  const OpaqueRuns& opaque = RunsFor(key);
  const int blockEnd = sx + w;
  for (int row = 0; row < h; ++row, source += sourceStride, dest += targetStride) {
    const uint32_t last = opaque.rowFirstRun[firstRow + row + 1];
    for (uint32_t r = opaque.rowFirstRun[firstRow + row]; r < last; ++r) {
      // Cuts the run to the block: with sx 10 and w 20, a run [5, 15) becomes [10, 15) and lands
      // on block columns 0 to 4. A run outside the block ends up with begin >= end.
      const int begin = std::max(opaque.runs[r].first, sx), end = std::min(opaque.runs[r].second, blockEnd);
      if (begin < end)
        std::memcpy(dest + 3 * static_cast<size_t>(begin - sx), source + 3 * static_cast<size_t>(begin),
                    3 * static_cast<size_t>(end - begin));
    }
  }
  // This has to wait until the loop is done, because opaque refers to the runs it may drop.
  ForgetRunsOfBorrowedPixels();
}

void CMemoryDIB::MirrorBlitTo(CMemoryDIB* target, int tx, int ty, int w, int h, int sx, int sy,
                              COLORREF key) const {
  auto [source, dest, sourceStride, targetStride, firstRow] = RowsOfBlock(target, tx, ty, w, h, sx, sy);
  if (!source) return;
  // Mirrored column m is stored column width - 1 - m: the block's stored columns
  // run from storedBegin up to storedEnd, and stored column c lands on block
  // column lastColumn - c.
  const int storedEnd = GetWidth() - sx, storedBegin = storedEnd - w, lastColumn = storedEnd - 1;

  // Reads backwards while writing forwards, one pixel at a time, so the pixels change order but
  // the three bytes within each do not.
  auto copyReversed = [](BYTE* to, const BYTE* from, int count) {
    for (int i = 0; i < count; ++i, from -= 3, to += 3) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  };
  BYTE keyBytes[3];
  if (!KeyBytes(key, keyBytes)) {
    for (int row = 0; row < h; ++row, source += sourceStride, dest += targetStride)
      copyReversed(dest, source + 3 * static_cast<size_t>(lastColumn), w);
    return;
  }
  // Runs are kept in stored columns, so plain and mirrored copies with the same key share them.
  const OpaqueRuns& opaque = RunsFor(key);
  for (int row = 0; row < h; ++row, source += sourceStride, dest += targetStride) {
    const uint32_t last = opaque.rowFirstRun[firstRow + row + 1];
    for (uint32_t r = opaque.rowFirstRun[firstRow + row]; r < last; ++r) {
      // With a width of 50, sx 0 and w 20, the block is stored columns 30 to 49. A run [35, 40) is
      // then read from column 39 down to 35 and lands on block columns 49 - 39 = 10 to 14.
      const int begin = std::max(opaque.runs[r].first, storedBegin);
      const int end = std::min(opaque.runs[r].second, storedEnd);
      if (begin < end)
        copyReversed(dest + 3 * static_cast<size_t>(lastColumn - (end - 1)),
                     source + 3 * static_cast<size_t>(end - 1), end - begin);
    }
  }
  ForgetRunsOfBorrowedPixels();
}
