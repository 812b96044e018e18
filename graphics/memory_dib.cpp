#include "graphics/memory_dib.h"

#include <cstring>
#include <new>

#include "settings/log.h"

namespace {

// Byte pattern of a key as stored (blue, green, red); false for keys that no
// 24-bit pixel can equal, such as NoColourKey.
bool KeyBytes(COLORREF key, BYTE (&bytes)[3]) {
  if (key > 0x00FFFFFF) return false;
  bytes[0] = GetBValue(key);
  bytes[1] = GetGValue(key);
  bytes[2] = GetRValue(key);
  return true;
}

bool IsKey(const BYTE* pixel, const BYTE (&key)[3]) {
  return pixel[0] == key[0] && pixel[1] == key[1] && pixel[2] == key[2];
}

// Callers clip before copying; a block that still sticks out is dropped
// rather than written past the end of a buffer.
bool BlockInside(const CMemoryDIB& image, int x, int y, int w, int h) {
  return image.GetPixels() && x >= 0 && y >= 0 && w <= image.GetWidth() - x && h <= image.GetHeight() - y;
}

}  // namespace

CMemoryDIB::CMemoryDIB(int width, int height) { Create(width, height); }

CMemoryDIB::~CMemoryDIB() { FreePixels(); }

int CMemoryDIB::GetHeight() const { return m_header ? m_header->bmiHeader.biHeight : 0; }

int CMemoryDIB::GetWidth() const { return m_header ? m_header->bmiHeader.biWidth : 0; }

void CMemoryDIB::GetBounds(RECT* bounds) const { *bounds = RECT{0, 0, GetWidth(), GetHeight()}; }

void CMemoryDIB::FreePixels() {
  if (m_ownsPixels) delete[] m_pixels;
  m_pixels = nullptr;
  m_ownsPixels = false;
}

int CMemoryDIB::Create(int width, int height) {
  m_header.reset();
  FreePixels();
  m_imageSize = 0;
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
  m_header = std::move(header);
  m_pixels = pixels;
  m_ownsPixels = true;
  m_imageSize = size;
  return 1;
}

int CMemoryDIB::Attach(const BITMAPINFO* header, BYTE* pixels) {
  if (!header || !pixels) return 0;
  auto copy = std::unique_ptr<BITMAPINFO>(new (std::nothrow) BITMAPINFO{*header});
  if (!copy) return 0;
  m_header = std::move(copy);
  FreePixels();
  m_pixels = pixels;
  m_imageSize = static_cast<DWORD>(StrideFor(GetWidth())) * static_cast<DWORD>(GetHeight());
  return 1;
}

BYTE* CMemoryDIB::GetPixelPtr(int x, int y) const {
  int width = GetWidth(), height = GetHeight();
  if (!m_pixels || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return m_pixels + static_cast<size_t>(height - 1 - y) * StrideFor(width) + 3 * static_cast<size_t>(x);
}

BYTE* CMemoryDIB::GetMirroredPixelPtr(int x, int y) const {
  if (x < 0 || x >= GetWidth()) return nullptr;
  return GetPixelPtr(GetWidth() - 1 - x, y);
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

int CMemoryDIB::GetPixel(int x, int y, COLORREF& colour) const {
  colour = 0;
  return ColourAt(GetPixelPtr(x, y), colour);
}

int CMemoryDIB::GetMirroredPixel(int x, int y, COLORREF& colour) const {
  colour = 0;
  return ColourAt(GetMirroredPixelPtr(x, y), colour);
}

void CMemoryDIB::BlitTo(CMemoryDIB* target, int tx, int ty, int w, int h, int sx, int sy, COLORREF key) const {
  if (!target || w <= 0 || h <= 0) return;
  if (!BlockInside(*this, sx, sy, w, h) || !BlockInside(*target, tx, ty, w, h)) return;
  const int sourceStride = GetStride(), targetStride = target->GetStride();
  // Bottom row of the block first: that is the lowest address in both images.
  const BYTE* source = GetPixelPtr(sx, sy + h - 1);
  BYTE* dest = target->GetPixelPtr(tx, ty + h - 1);

  BYTE keyBytes[3];
  if (!KeyBytes(key, keyBytes)) {
    const size_t run = 3 * static_cast<size_t>(w);
    for (int row = 0; row < h; ++row, source += sourceStride, dest += targetStride) std::memcpy(dest, source, run);
    return;
  }
  for (int row = 0; row < h; ++row, source += sourceStride, dest += targetStride) {
    // Opaque stretches go across in one copy each; key pixels are stepped over.
    int i = 0;
    while (i < w) {
      while (i < w && IsKey(source + 3 * i, keyBytes)) ++i;
      int start = i;
      while (i < w && !IsKey(source + 3 * i, keyBytes)) ++i;
      if (i > start) std::memcpy(dest + 3 * start, source + 3 * start, 3 * static_cast<size_t>(i - start));
    }
  }
}

void CMemoryDIB::MirrorBlitTo(CMemoryDIB* target, int tx, int ty, int w, int h, int sx, int sy,
                              COLORREF key) const {
  if (!target || w <= 0 || h <= 0) return;
  if (!BlockInside(*this, sx, sy, w, h) || !BlockInside(*target, tx, ty, w, h)) return;
  const int sourceStride = GetStride(), targetStride = target->GetStride();
  // Mirrored column sx is stored column width - 1 - sx; the row runs leftwards from there.
  const BYTE* source = GetMirroredPixelPtr(sx, sy + h - 1);
  BYTE* dest = target->GetPixelPtr(tx, ty + h - 1);

  BYTE keyBytes[3];
  const bool keyed = KeyBytes(key, keyBytes);
  for (int row = 0; row < h; ++row, source += sourceStride, dest += targetStride) {
    const BYTE* from = source;
    BYTE* to = dest;
    for (int i = 0; i < w; ++i, from -= 3, to += 3) {
      if (keyed && IsKey(from, keyBytes)) continue;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
}
