// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a CMemoryDIB from a data image file: "G5", a 40-byte info header,
// 24-bit bottom-up rows from offset 54.
#include <cstring>
#include <new>

#include "graphics/memory_dib.h"
#include "pages/file_manager.h"
#include "settings/log.h"

namespace {

constexpr DWORD FileHeaderBytes = 14;
constexpr DWORD PixelOffset = 54;

DWORD ReadDword(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }

bool InFormat(const BITMAPINFOHEADER& info, DWORD pixelOffset) {
  return info.biWidth > 0 && info.biHeight > 0 && info.biWidth <= MaxImageSide && info.biHeight <= MaxImageSide &&
         info.biBitCount == 24 && pixelOffset >= PixelOffset;
}

}  // namespace

// The picture is replaced only once every byte of it has arrived: a refused
// or cut-short file leaves the image as it was.
int CMemoryDIB::ReadBitmap(CFile& file) {
  BYTE fileHeader[FileHeaderBytes];
  DWORD got = 0;
  file.Read(fileHeader, FileHeaderBytes, &got);
  if (got < FileHeaderBytes || fileHeader[0] != 'G' || fileHeader[1] != '5') {
    WriteLog("Not a bitmap file");
    return 0;
  }

  auto header = std::unique_ptr<BITMAPINFO>(new (std::nothrow) BITMAPINFO{});
  if (!header) return 0;
  got = 0;
  file.Read(&header->bmiHeader, sizeof(BITMAPINFOHEADER), &got);
  if (got < sizeof(BITMAPINFOHEADER) || !InFormat(header->bmiHeader, ReadDword(fileHeader + 10))) {
    WriteLog("Bitmap header out of range");
    return 0;
  }

  const DWORD size = static_cast<DWORD>(StrideFor(header->bmiHeader.biWidth)) *
                     static_cast<DWORD>(header->bmiHeader.biHeight);
  std::unique_ptr<BYTE[]> pixels{new (std::nothrow) BYTE[size]};
  if (!pixels) return 0;
  got = 0;
  file.Read(pixels.get(), size, &got);
  if (got < size) {
    WriteLog("Bitmap pixels cut short");
    return 0;
  }

  FreePixels();
  m_header = std::move(header);
  m_pixels = pixels.release();
  m_ownsPixels = true;
  m_imageSize = size;
  return 1;
}

int CMemoryDIB::ReadBitmapFile(const std::string& path) {
  CFileManager file(1);
  if (!file.OpenRead(path)) {
    WriteLog("Failed to open file");
    file.Close();
    return 0;
  }
  int result = ReadBitmap(file);
  file.Close();
  if (!result) WriteLog("Failed to load file");
  return result;
}
