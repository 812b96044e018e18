// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>
#include <limits>

#include "platform/common/ui_thread.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resource_types.h"
#include "platform/resources/resources.h"

namespace platform::gdi {

namespace {

// The code Windows sets when a named resource is missing.
constexpr DWORD kErrorResourceNameNotFound = 1814;

// Lets a failed check set the last error and return false in one statement.
bool Refuse(DWORD error) {
  SetLastError(error);
  return false;
}

// Takes over the bitmap; from here on it is reached through its handle.
HBITMAP AddBitmap(std::unique_ptr<Bitmap> bitmap) {
  auto object = std::make_unique<GdiObject>();
  object->type = ObjectType::Bitmap;
  object->bitmap = std::move(bitmap);
  return static_cast<HBITMAP>(AddObject(std::move(object)));
}

// A DIB section keeps the source's own format, stride, row order and palette, so pixel bytes can
// be copied in or handed out without conversion.
std::unique_ptr<Bitmap> AllocateDib(const DibFormat& dib) {
  auto bitmap = AllocateBitmap(dib.width, dib.height, dib.format, dib.stride);
  if (!bitmap) return nullptr;
  bitmap->dibSection = true;
  bitmap->bottomUp = dib.bottomUp;
  bitmap->palette = dib.palette;
  bitmap->header = dib.header;
  return bitmap;
}

}  // namespace

// `available` is the number of bytes that may be read from `info`. The header and colour table are
// checked against it, but not the pixels, which the caller must check. `out` is written only once
// every check has passed, so a refusal leaves it as it was.
bool ParseDibInfo(const BITMAPINFO* info, size_t available, DibFormat& out) {
  if (!info || available < sizeof(BITMAPINFOHEADER)) return Refuse(ERROR_INVALID_PARAMETER);
  const auto* bytes = reinterpret_cast<const uint8_t*>(info);
  BITMAPINFOHEADER h;
  // Packed data may start at any address, so the header is copied out rather than read in place.
  std::memcpy(&h, bytes, sizeof h);
  // Core (12-byte) headers are not read; the later versions extend this one.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > available) return Refuse(ERROR_INVALID_PARAMETER);
  // The smallest LONG has no positive counterpart, so negating it for a top-down height below
  // would overflow.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min())
    return Refuse(ERROR_INVALID_PARAMETER);
  if (h.biCompression != BI_RGB) return Refuse(ERROR_INVALID_PARAMETER);

  PixelFormat format;
  switch (h.biBitCount) {
    case 1: format = PixelFormat::Indexed1; break;
    case 4: format = PixelFormat::Indexed4; break;
    case 8: format = PixelFormat::Indexed8; break;
    case 24: format = PixelFormat::Bgr24; break;
    case 32: format = PixelFormat::Xrgb32; break;
    default: return Refuse(ERROR_INVALID_PARAMETER);
  }
  // Indexed pictures have a table of biClrUsed entries (all 2^bits when 0);
  // deeper ones may carry biClrUsed unused entries before the pixels.
  size_t colours = h.biClrUsed;
  // An 8-bit picture with biClrUsed of 0 or 300 gets 256 entries, and one with 16 keeps 16. For
  // the deeper formats the count is only used to skip the entries.
  if (IsIndexed(format)) {
    size_t full = size_t{1} << h.biBitCount;
    colours = colours == 0 || colours > full ? full : colours;
  }
  // biSize is known to fit in `available`, so the subtraction cannot wrap; dividing the rest by 4
  // avoids an overflow in colours * 4.
  if (colours > (available - h.biSize) / 4) return Refuse(ERROR_INVALID_PARAMETER);
  int stride = DibStride(h.biWidth, h.biBitCount);
  if (stride == 0) return Refuse(ERROR_INVALID_PARAMETER);

  out.header = h;
  out.format = format;
  out.width = h.biWidth;
  out.height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
  out.bottomUp = h.biHeight > 0;
  out.stride = stride;
  // This is also the offset of the pixels in a packed DIB: a 40-byte header with 256 colours gives
  // 40 + 1024 = 1064.
  out.infoBytes = h.biSize + colours * 4;
  out.palette.clear();
  if (IsIndexed(format)) {
    for (size_t i = 0; i < colours; ++i) {
      const uint8_t* q = bytes + h.biSize + 4 * i;
      // Entries are stored blue, green, red and a spare byte, which is dropped: the bytes 10 20 30
      // 00 (hex) become 0x302010.
      out.palette.push_back(q[0] | (q[1] << 8) | (q[2] << 16));
    }
  }
  return true;
}

// The view copies nothing: it points into `bits` and into the palette of `format`, so both must
// outlive it. It also drops the const of `bits`, so a caller with read-only pixels must use it
// only as a source.
PixelView ViewOfDib(const DibFormat& format, const void* bits) {
  PixelView view;
  auto* base = static_cast<uint8_t*>(const_cast<void*>(bits));
  view.width = format.width;
  view.height = format.height;
  view.format = format.format;
  if (format.bottomUp) {
    // A bottom-up picture starts at its last row in memory and steps backwards. With height 3 and
    // stride 8, row 0 is at base + 16, row 1 at base + 8 and row 2 at base.
    view.row0 = base + static_cast<ptrdiff_t>(format.height - 1) * format.stride;
    view.stride = -static_cast<ptrdiff_t>(format.stride);
  } else {
    view.row0 = base;
    view.stride = format.stride;
  }
  view.palette = format.palette.data();
  view.paletteSize = static_cast<int>(format.palette.size());
  return view;
}

HBITMAP CreateBitmapFromPackedDib(std::span<const unsigned char> packed, bool asDibSection) {
  platform::AssertUiThread("GDI");
  DibFormat dib;
  if (!ParseDibInfo(reinterpret_cast<const BITMAPINFO*>(packed.data()), packed.size(), dib)) return nullptr;
  size_t imageBytes = static_cast<size_t>(dib.stride) * static_cast<size_t>(dib.height);
  // ParseDibInfo has made sure that infoBytes fits in the data, so this cannot wrap. Bytes after
  // the image are allowed and ignored.
  if (packed.size() - dib.infoBytes < imageBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const unsigned char* bits = packed.data() + dib.infoBytes;
  std::unique_ptr<Bitmap> bitmap;
  if (asDibSection) {
    bitmap = AllocateDib(dib);
    // AllocateDib took over the same stride and row order, so one copy of the whole block is
    // enough.
    if (bitmap) std::memcpy(bitmap->storage.get(), bits, imageBytes);
  } else {
    // Any other bitmap becomes 32-bit whatever the depth of the source, and CopyBlock converts the
    // pixels through a view of the packed data.
    bitmap = AllocateBitmap(dib.width, dib.height, PixelFormat::Xrgb32, DeviceStride(dib.width, PixelFormat::Xrgb32));
    if (bitmap) CopyBlock(bitmap->View(), 0, 0, ViewOfDib(dib, bits), 0, 0, dib.width, dib.height, MonoRule{});
  }
  return bitmap ? AddBitmap(std::move(bitmap)) : nullptr;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  platform::AssertUiThread("GDI");
  PixelFormat format = PixelFormat::Xrgb32;
  if (hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return nullptr;
    // A memory DC makes bitmaps like the one it holds: monochrome while it
    // still has its first bitmap, exactly as on Windows.
    if (dc->kind == DCKind::Memory)
      if (GdiObject* selected = FindObjectOfType(dc->bitmap, ObjectType::Bitmap);
          selected && selected->bitmap->format == PixelFormat::Mono1)
        format = PixelFormat::Mono1;
  }
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // An empty size gives a 1 x 1 monochrome bitmap, as on Windows, not a failure. Negative sizes
  // have been refused above, so -1 x 0 does not get here.
  if (width == 0 || height == 0) {
    width = height = 1;
    format = PixelFormat::Mono1;
  }
  auto bitmap = AllocateBitmap(width, height, format, DeviceStride(width, format));
  return bitmap ? AddBitmap(std::move(bitmap)) : nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section, DWORD) {
  platform::AssertUiThread("GDI");
  // Cleared first, so the caller sees null after any failure below.
  if (bits) *bits = nullptr;
  // Palette-index colour tables and pixels in a file mapping are not needed
  // by anything here.
  if (usage != DIB_RGB_COLORS || section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DibFormat dib;
  // The call carries no buffer length, so a limit beyond any real buffer stands in for it; the
  // caller must supply a complete header and colour table. A null `info` gets 0.
  size_t available = info ? std::numeric_limits<size_t>::max() / 2 : 0;
  if (!ParseDibInfo(info, available, dib)) return nullptr;
  auto bitmap = AllocateDib(dib);
  if (!bitmap) return nullptr;
  // Taken before the bitmap is moved away. The move passes on ownership and leaves the pixels
  // where they are, so the pointer stays good while the bitmap lives.
  void* pixels = bitmap->storage.get();
  HBITMAP handle = AddBitmap(std::move(bitmap));
  if (handle && bits) *bits = pixels;
  return handle;
}

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
  std::span<const unsigned char> bytes = platform::FindResourceBytes(RT_BITMAP, name);
  if (bytes.empty()) {
    SetLastError(kErrorResourceNameNotFound);
    return nullptr;
  }
  // Not a DIB section, so the picture is converted to 32 bits.
  return CreateBitmapFromPackedDib(bytes, false);
}
