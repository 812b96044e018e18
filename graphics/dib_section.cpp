// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/dib_section.h"

#include <cstring>
#include <new>

#include "graphics/memory_dib.h"
#include "pages/file.h"
#include "settings/log.h"

namespace {

// Reads an image file into a system bitmap and copies it, whole or in part, to a device context.
// ReadSection drops the old picture, checks the file header, info header and sizes in turn, and
// only then creates the section and fills its pixels from the file. The header is kept in memory
// because it describes the section to the system and gives Draw the size of the whole picture.
// Draw tells two states apart: without a header it logs and returns 0, with a header but no
// section it draws nothing and returns 1.
constexpr DWORD FileHeaderBytes = 14;
constexpr DWORD InfoHeaderBytes = 40;

// Puts the bytes together lowest first. The top byte is widened before its shift, because 128 or
// more shifted by 24 does not fit in an int.
DWORD ReadDword(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }

}  // namespace

CDIBSection::CDIBSection() = default;

CDIBSection::~CDIBSection() { CDIBSection::FreeSection(); }

const BITMAPINFOHEADER* CDIBSection::GetInfoHeader() const {
  return reinterpret_cast<const BITMAPINFOHEADER*>(m_header.get());
}

void CDIBSection::FreeSection() {
  // The pixel memory belongs to the section and goes with it, so m_pixels is only cleared, not
  // freed.
  if (m_section) DeleteObject(m_section);
  m_section = nullptr;
  m_pixels = nullptr;
  m_header.reset();
}

int CDIBSection::ComputeMetrics() {
  const BITMAPINFOHEADER* info = GetInfoHeader();
  if (!info || info->biSize != InfoHeaderBytes) {
    WriteLog("CDIBSection::ComputeMetrics: Not a valid Windows bitmap -- probably an OS/2 bitmap\n");
    return 0;
  }
  // Unsigned, so that the sizes of a header outside the format (refused next)
  // can't overflow; for every size the format allows the result is exact.
  const uint64_t bits = uint64_t{static_cast<uint32_t>(info->biWidth)} * info->biBitCount;
  // Rounds each row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 4 units
  // or 16 bytes.
  const uint64_t rowBytes = (bits / 32 + (bits % 32 != 0 ? 1 : 0)) * 4;
  m_imageSize = static_cast<DWORD>(rowBytes * static_cast<uint32_t>(info->biHeight));
  return 1;
}

// Sizes the format allows, and a colour table that holds all its entries:
// anything else would make the section or its pixels reach past what was read.
bool CDIBSection::HeaderInFormat(DWORD headerBytes) const {
  const BITMAPINFOHEADER* info = GetInfoHeader();
  if (info->biWidth <= 0 || info->biHeight <= 0 || info->biWidth > MaxImageSide || info->biHeight > MaxImageSide)
    return false;
  if (info->biBitCount == 0 || info->biBitCount > 32) return false;
  // Up to 8 bits a pixel there are 2^bits entries of four bytes: 8 bits need 4 << 8 = 1024 bytes,
  // so headerBytes must be at least 1064.
  const DWORD tableBytes = info->biBitCount <= 8 ? 4u << info->biBitCount : 0;
  return headerBytes >= InfoHeaderBytes + tableBytes;
}

int CDIBSection::ReadSection(CFile& file, HWND window) {
  FreeSection();

  BYTE fileHeader[FileHeaderBytes];
  DWORD got = 0;
  file.Read(fileHeader, FileHeaderBytes, &got);
  if (got < FileHeaderBytes) {
    WriteLog("CDIBSection::ReadSection: Bad file read.");
    return 0;
  }
  if (fileHeader[0] != 'G' || fileHeader[1] != '5') {
    WriteLog("CDIBSection::ReadSection: Not the correct file type.");
    return 0;
  }
  const DWORD pixelOffset = ReadDword(fileHeader + 10);
  // The lower bound makes the block read below hold a full info header before its fields are
  // touched; the upper one keeps the allocation within the file's size.
  if (pixelOffset < FileHeaderBytes + InfoHeaderBytes || pixelOffset > file.GetSize()) {
    WriteLog("CDIBSection::ReadSection: Bad bitmap header.");
    return 0;
  }

  const DWORD headerBytes = pixelOffset - FileHeaderBytes;
  m_header.reset(new (std::nothrow) BYTE[headerBytes]);
  if (!m_header) return 0;
  got = 0;
  file.Read(m_header.get(), headerBytes, &got);
  if (got < headerBytes) {
    WriteLog("CDIBSection::ReadSection: Bad file read.");
    m_header.reset();
    return 0;
  }

  // The colour table is always taken whole: 2^bits entries.
  auto* info = reinterpret_cast<BITMAPINFOHEADER*>(m_header.get());
  info->biXPelsPerMeter = 0;
  info->biYPelsPerMeter = 0;
  info->biClrUsed = 0;
  info->biClrImportant = 0;

  if (info->biCompression != BI_RGB) {
    WriteLog("CDIBSection::ReadSection: Not an uncompressed format.");
    return 0;
  }
  if (!ComputeMetrics()) {
    WriteLog("CDIBSection::ReadSection: BITMAPINFOHEADER size problem.");
    return 0;
  }
  if (!HeaderInFormat(headerBytes)) {
    WriteLog("CDIBSection::ReadSection: Bad bitmap header.");
    return 0;
  }

  HDC dc = GetDC(window);
  // The system allocates the pixel memory itself and hands its address back in m_pixels.
  m_section = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(m_header.get()), DIB_RGB_COLORS, &m_pixels,
                               nullptr, 0);
  int result = 1;
  if (!m_pixels) {
    WriteLog("CDIBSection::ReadSection: CreateDIBSection failed.");
    if (m_section) DeleteObject(m_section);
    m_section = nullptr;
    result = 0;
  } else {
    got = 0;
    file.Read(m_pixels, m_imageSize, &got);
    if (got < m_imageSize) {
      WriteLog("CDIBSection::ReadSection: Bad bitmap image read.");
      // A half-filled section would show uninitialised memory: drop it.
      DeleteObject(m_section);
      m_section = nullptr;
      m_pixels = nullptr;
      result = 0;
    }
  }
  ReleaseDC(window, dc);
  return result;
}

int CDIBSection::Draw(HDC target, const POINT* at, const ImageCell* part) {
  const BITMAPINFOHEADER* info = GetInfoHeader();
  if (!info) {
    WriteLog("CDIBSection::Draw: No image to draw.");
    return 0;
  }
  // A read that failed after its header leaves nothing to show.
  if (!m_section) return 1;
  const ImageCell whole{0, 0, info->biWidth, info->biHeight};
  const ImageCell& source = part ? *part : whole;
  const POINT origin = at ? *at : POINT{0, 0};

  SetStretchBltMode(target, COLORONCOLOR);
  HDC memory = CreateCompatibleDC(target);
  HGDIOBJ previous = SelectObject(memory, m_section);
  BitBlt(target, origin.x, origin.y, source.width, source.height, memory, source.x, source.y, SRCCOPY);
  // The DC gets its own bitmap back before it is deleted, so m_section is no longer selected
  // anywhere and can be selected again or deleted later.
  SelectObject(memory, previous);
  DeleteDC(memory);
  return 1;
}
