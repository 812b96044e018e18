// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi_fixture.h"
#include "platform/gdi/dib.h"
#include "platform/resources/resources.h"

using namespace gdi_test;

// Checks how a bitmap gets from a header and raw bytes into a device context and on to a 32-bit
// surface. Sections made by CreateDIBSection are tested for row layout, for refusal of bad headers
// and for drawing through a colour table, and a packed picture registered as a resource is then
// loaded by name. The drawing tests share one order: select the bitmap into a memory DC, blit it
// to a surface DC over a TestSurface, compare pixels, then select the old object back before
// deleting the DC and the bitmap.
TEST(CreateDIBSection, RowsArePaddedToFourBytesAndThePixelsAreTheCallers) {
  struct Case {
    int width;
    int stride;
  };
  // A row is three bytes per pixel rounded up to a multiple of four: width 1 needs 3 bytes and
  // takes 4, width 3 needs 9 and takes 12. Widths 4 and 844 need 12 and 2532, which are multiples
  // already, so nothing is added.
  for (Case c : {Case{1, 4}, Case{3, 12}, Case{4, 12}, Case{844, 2532}}) {
    SCOPED_TRACE(c.width);
    BITMAPINFO info = Info24(c.width, 5);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);

    BITMAP bm{};
    ASSERT_EQ(GetObjectA(dib, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmWidthBytes, c.stride);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmBits, bits);

    DIBSECTION ds{};
    // The same call given the larger DIBSECTION size also returns the header, which a plain BITMAP
    // has no room for.
    ASSERT_EQ(GetObjectA(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biHeight, 5);  // the row order stays visible here
    EXPECT_EQ(ds.dsBmih.biSizeImage, static_cast<DWORD>(c.stride * 5));
    // The whole image is writable memory.
    std::memset(bits, 0xAB, static_cast<size_t>(c.stride) * 5);
    EXPECT_TRUE(DeleteObject(dib));
  }
}

TEST(CreateDIBSection, RefusesWhatItCannotLayOutAndClearsThePointer) {
  struct Case {
    const char* what;
    void (*change)(BITMAPINFO&);
  };
  // Each entry spoils one property of a valid header. In the last, a single row of 3 * 0x7FFFFFFF
  // bytes already overflows 32 bits, so the size cannot be worked out in an int.
  const Case cases[] = {
      {"core header", [](BITMAPINFO& i) { i.bmiHeader.biSize = 12; }},
      {"zero width", [](BITMAPINFO& i) { i.bmiHeader.biWidth = 0; }},
      {"negative width", [](BITMAPINFO& i) { i.bmiHeader.biWidth = -4; }},
      {"zero height", [](BITMAPINFO& i) { i.bmiHeader.biHeight = 0; }},
      {"16 bits", [](BITMAPINFO& i) { i.bmiHeader.biBitCount = 16; }},
      {"compressed", [](BITMAPINFO& i) { i.bmiHeader.biCompression = BI_RLE8; }},
      {"too large", [](BITMAPINFO& i) { i.bmiHeader.biWidth = i.bmiHeader.biHeight = 0x7FFFFFFF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BITMAPINFO info = Info24(4, 4);
    c.change(info);
    // Starts non-null, so that a null afterwards proves the failing call cleared it.
    void* bits = reinterpret_cast<void*>(1);
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_NE(GetLastError(), 0u);
  }
  void* bits = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(CreateDIBSection, IndexedPicturesDrawThroughTheirColourTable) {
  // A 4 x 2 picture, 8 bits per pixel, top-down, three colours used.
  struct {
    // BITMAPINFO declares room for a single colour, so this struct puts three directly behind the
    // header and is cast for the call.
    BITMAPINFOHEADER header;
    RGBQUAD colours[3];
  } info{};
  // The negative height makes the first stored row the top one, so the index bytes below read in
  // screen order.
  info.header = Info24(4, -2).bmiHeader;
  info.header.biBitCount = 8;
  // Zero here would mean a full table of 256 entries, more than the struct holds.
  info.header.biClrUsed = 3;
  // RGBQUAD stores blue, green, red and a reserved byte, in that order.
  info.colours[0] = {0, 0, 255, 0};    // red
  info.colours[1] = {0, 255, 0, 0};    // green
  info.colours[2] = {255, 0, 0, 0};    // blue
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  // Four one-byte pixels fill a row to a multiple of four, so there is no padding and the eight
  // bytes cover both rows.
  const uint8_t indexes[8] = {0, 1, 2, 0, 2, 2, 1, 1};
  std::memcpy(bits, indexes, 8);

  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, dib);
  TestSurface screen{4, 2};
  HDC window = platform::gdi::CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 4, 2}});
  ASSERT_TRUE(BitBlt(window, 0, 0, 4, 2, memory, 0, 0, SRCCOPY));
  const uint32_t expected[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.pixels[i], expected[i]) << i;
  // GDI does not write into indexed pictures.
  EXPECT_FALSE(BitBlt(memory, 0, 0, 4, 2, window, 0, 0, SRCCOPY));

  platform::gdi::DestroySurfaceDC(window);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(dib);
}

namespace {

// A bitmap resource: a BMP file's contents after its file header.
std::vector<unsigned char> PackedDib24(int width, int height, uint32_t (*colour)(int, int)) {
  BITMAPINFOHEADER h = Info24(width, height).bmiHeader;
  // For 5 x 3 the stride is 16, so the result is 40 header bytes and 48 pixel bytes, 88 in all.
  std::vector<unsigned char> bytes(sizeof h + static_cast<size_t>(Stride24(width)) * (height < 0 ? -height : height));
  std::memcpy(bytes.data(), &h, sizeof h);
  // Here y counts from the top, and Put24 uses the sign of the height to find the stored row: with
  // height 3, y = 0 goes to row 2.
  for (int y = 0; y < (height < 0 ? -height : height); ++y)
    for (int x = 0; x < width; ++x) Put24(bytes.data() + sizeof h, width, height, x, y, colour(x, y));
  return bytes;
}

}  // namespace

TEST(LoadBitmapA, LoadsBitmapResourcesByNameAsScreenFormatBitmaps) {
  // The bytes and the table are static, so pointers given to RegisterResources stay valid after
  // the test returns.
  static const std::vector<unsigned char> face = PackedDib24(5, 3, ColourAt);
  // One byte short of what its header calls for, 87 instead of 88, so loading it must fail.
  static const std::vector<unsigned char> truncated(face.begin(), face.end() - 1);
  static const platform::ResourceEntry table[] = {
      {"BITMAP", "OKButtonUpTest", face.data(), face.size()},
      {"BITMAP", "BrokenTest", truncated.data(), truncated.size()},
      {"WAVE", "NotABitmapTest", face.data(), face.size()},
  };
  platform::RegisterResources(table, 3);

  // The name differs in case from the registered one, so the lookup must ignore case.
  HBITMAP bitmap = LoadBitmapA(nullptr, "okbuttonuptest");
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 3);
  // The 24-bit source has become a 32-bit bitmap, and the null bmBits shows it is not a section.
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmBits, nullptr);

  // Drawn the way the dialogs draw it.
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  TestSurface screen{5, 3};
  HDC window = platform::gdi::CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 5, 3}});
  ASSERT_TRUE(BitBlt(window, 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(screen.At(x, y), ColourAt(x, y));
  platform::gdi::DestroySurfaceDC(window);
  SelectObject(memory, old);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(bitmap));

  EXPECT_EQ(LoadBitmapA(nullptr, "MissingTest"), nullptr);
  EXPECT_EQ(LoadBitmapA(nullptr, "BrokenTest"), nullptr);
  // The bytes are a good picture, but the entry's type is WAVE, so the type has to match as well
  // as the name.
  EXPECT_EQ(LoadBitmapA(nullptr, "NotABitmapTest"), nullptr);

  // The same bytes can stay a DIB section, for LoadImageA.
  HBITMAP section = platform::gdi::CreateBitmapFromPackedDib(face, true);
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectA(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
  // The bottom right pixel: with a positive height, y = 2 is stored row 0, and x = 4 starts at
  // byte 12.
  EXPECT_EQ(Get24(ds.dsBm.bmBits, 5, 3, 4, 2), ColourAt(4, 2));
  DeleteObject(section);
}
