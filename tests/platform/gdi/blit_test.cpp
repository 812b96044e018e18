// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "gdi_fixture.h"
#include "platform/gdi/raster_device.h"

using namespace gdi_test;
using platform::gdi::CreateSurfaceDC;
using platform::gdi::DestroySurfaceDC;
using platform::gdi::SetDamageListener;

namespace {

// A bottom-up 24-bit DIB section selected into a memory DC, each pixel with
// its own colour.
struct DibInDC {
  HDC dc{CreateCompatibleDC(nullptr)};
  // Points into memory the bitmap owns: CreateDIBSection fills it in, and it is valid until the
  // bitmap is deleted.
  void* bits{nullptr};
  HBITMAP bitmap;
  HGDIOBJ old;
  int width, height;

  DibInDC(int w, int h) : width{w}, height{h} {
    // The same positive height goes to the header and to Put24, so both agree on bottom-up rows
    // while y still counts from the top of the picture.
    BITMAPINFO info = Info24(w, h);
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put24(bits, w, h, x, y, ColourAt(x, y));
  }
  ~DibInDC() {
    // A bitmap should not be deleted while it is selected into a DC, so the first one goes back
    // before the DC and then the section are released.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// Collects the rectangles reported by the damage listener during its lifetime. The listener holds
// this object's address, so the object must stay where it was built; the destructor takes the
// listener away before rects is destroyed.
struct DamageLog {
  std::vector<RECT> rects;
  DamageLog() {
    SetDamageListener([this](platform::gdi::Surface*, const RECT& r) { rects.push_back(r); });
  }
  ~DamageLog() { SetDamageListener(nullptr); }
};

// RECT is a plain C struct without an equality operator, so the edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// A row of 23 pixels takes 69 bytes and is padded to 72, so a copy that ignored the padding would
// shift every row after the first one read. The DC's origin (3, 2) plus the destination (1, 1)
// puts the picture's corner at surface pixel (4, 3).
TEST(BitBlt, DibSectionIntoWindowSurfaceKeepsRowsUprightAndConvertsBgr) {
  // Odd width: rows carry padding; long enough for every row loop's steps.
  DibInDC dib{23, 5};
  TestSurface screen{40, 12};
  DamageLog damage;
  HDC window = CreateSurfaceDC(&screen.surface, {3, 2}, {{0, 0, 40, 12}});

  ASSERT_TRUE(BitBlt(window, 1, 1, 23, 5, dib.dc, 0, 0, SRCCOPY));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 23; ++x) ASSERT_EQ(screen.At(4 + x, 3 + y), ColourAt(x, y)) << x << "," << y;
  // The pixels just left and right of the block, columns 3 and 27, must keep the colour the
  // surface started with.
  EXPECT_EQ(screen.At(3, 3), 0x00123456u);
  EXPECT_EQ(screen.At(27, 3), 0x00123456u);
  ASSERT_EQ(damage.rects.size(), 1u);
  // Right and bottom are exclusive: 4 + 23 = 27 and 3 + 5 = 8.
  EXPECT_TRUE(SameRect(damage.rects[0], {4, 3, 27, 8}));
  DestroySurfaceDC(window);
}

TEST(BitBlt, ClipsToSourceBoundsToDestinationClipAndToTheSurface) {
  DibInDC dib{6, 6};
  TestSurface screen{10, 10};
  DamageLog damage;
  // Two clip rectangles, as a window partly covered by another one has.
  HDC window = CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 3, 10}, {5, 0, 40, 2}});

  // The source block starts 2 pixels left of and 1 above the picture: those
  // parts are cut and the destination shrinks with them.
  ASSERT_TRUE(BitBlt(window, 0, 0, 20, 20, dib.dc, -2, -1, SRCCOPY));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Source pixel (0, 0) lands on (2, 1), because the block was asked for from (-2, -1). The 6
      // x 6 picture thus covers columns 2 to 7 and rows 1 to 6, although 20 x 20 was requested.
      bool inBlock = x >= 2 && x < 8 && y >= 1 && y < 7;
      // The second clip rectangle runs to column 40, past the 10-pixel surface, so the surface
      // itself must bound it.
      bool inClip = (x < 3) || (x >= 5 && y < 2);
      uint32_t expected = inBlock && inClip ? ColourAt(x - 2, y - 1) : 0x00123456u;
      ASSERT_EQ(screen.At(x, y), expected) << x << "," << y;
    }
  }
  ASSERT_EQ(damage.rects.size(), 1u);
  // One report encloses the written parts of both clip rectangles: column 2 in rows 1 to 6, and
  // columns 5 to 7 in row 1. Columns 3 and 4 lie inside it although nothing was drawn there.
  EXPECT_TRUE(SameRect(damage.rects[0], {2, 1, 8, 7}));

  // Nothing of the block on the surface: success, nothing written or reported.
  damage.rects.clear();
  EXPECT_TRUE(BitBlt(window, 30, 30, 6, 6, dib.dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(damage.rects.empty());
  DestroySurfaceDC(window);
}

TEST(BitBlt, WindowSurfaceIntoDibSectionWritesBgrBottomUp) {
  TestSurface screen{8, 8};
  // The top byte is set on purpose: the 24-bit destination has no room for it, and the comparison
  // below expects the bare colour.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) screen.pixels[y * 8 + x] = ColourAt(x, y) | 0xFF000000u;
  HDC window = CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 8, 8}});
  DibInDC dib{6, 3};

  // The block from (2, 4) reaches column 7, the surface's last, and differs from the destination
  // in both coordinates, so mixing up the two offsets would show.
  ASSERT_TRUE(BitBlt(dib.dc, 0, 0, 6, 3, window, 2, 4, SRCCOPY));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(Get24(dib.bits, 6, 3, x, y), ColourAt(x + 2, y + 4));
  DestroySurfaceDC(window);
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOriginalPixels) {
  DibInDC dib{6, 6};
  // Scroll down-right by one pixel, then up-left: both directions of overlap.
  ASSERT_TRUE(BitBlt(dib.dc, 1, 1, 5, 5, dib.dc, 0, 0, SRCCOPY));
  // A plain copy from the top left would read pixels it had just overwritten: (2, 2) would receive
  // the colour of (0, 0) instead of that of (1, 1).
  for (int y = 1; y < 6; ++y)
    for (int x = 1; x < 6; ++x) ASSERT_EQ(Get24(dib.bits, 6, 6, x, y), ColourAt(x - 1, y - 1));
  // Pixel (x + 1, y + 1) now holds the first colour of (x, y), so copying back restores the upper
  // left 5 x 5 square. Here a copy from the bottom right would be the one to spoil its source.
  ASSERT_TRUE(BitBlt(dib.dc, 0, 0, 5, 5, dib.dc, 1, 1, SRCCOPY));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(Get24(dib.bits, 6, 6, x, y), ColourAt(x, y));
}

TEST(BitBlt, MonochromeBitmapsFollowTheColourRules) {
  // A fresh memory DC makes monochrome compatible bitmaps.
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP monoBitmap = CreateCompatibleBitmap(mono, 4, 1);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(monoBitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Four pixels fit in one byte, but rows of such bitmaps are padded to 16 bits.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  HGDIOBJ oldMono = SelectObject(mono, monoBitmap);

  // Colour to monochrome: pixels of the source DC's background colour become
  // white (1), all others black (0).
  DibInDC colour{4, 1};
  // Put24 takes red in the high byte, while RGB puts it in the low one; 0x00FF0000 here and
  // RGB(255, 0, 0) below are the same red. Pixels 1 and 3 match the background colour, so the
  // monochrome row becomes 0, 1, 0, 1.
  Put24(colour.bits, 4, 1, 1, 0, 0x00FF0000);
  Put24(colour.bits, 4, 1, 3, 0, 0x00FF0000);
  SetBkColor(colour.dc, RGB(255, 0, 0));
  ASSERT_TRUE(BitBlt(mono, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY));

  // Monochrome to colour: 0 bits take the destination's text colour, 1 bits
  // its background colour.
  TestSurface screen{4, 1};
  HDC window = CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 4, 1}});
  SetTextColor(window, RGB(0, 0, 255));
  SetBkColor(window, RGB(0, 255, 0));
  ASSERT_TRUE(BitBlt(window, 0, 0, 4, 1, mono, 0, 0, SRCCOPY));
  // The bits 0, 1, 0, 1 give blue, green, blue, green. Surface pixels have blue in the low byte,
  // so RGB(0, 0, 255) reads back as 0x000000FF.
  EXPECT_EQ(screen.At(0, 0), 0x000000FFu);
  EXPECT_EQ(screen.At(1, 0), 0x0000FF00u);
  EXPECT_EQ(screen.At(2, 0), 0x000000FFu);
  EXPECT_EQ(screen.At(3, 0), 0x0000FF00u);

  DestroySurfaceDC(window);
  SelectObject(mono, oldMono);
  DeleteObject(monoBitmap);
  DeleteDC(mono);
}

TEST(BitBlt, CompatibleBitmapOfAWindowDcIs32BitAndRoundTrips) {
  TestSurface screen{16, 16};
  HDC window = CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 16, 16}});
  HDC memory = CreateCompatibleDC(window);
  // Made from the window's DC, not from memory: a fresh memory DC would give a monochrome bitmap.
  HBITMAP buffer = CreateCompatibleBitmap(window, 16, 16);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(buffer, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // 16 pixels of 4 bytes each, with no padding needed.
  EXPECT_EQ(bm.bmWidthBytes, 64);
  // A compatible bitmap is device-dependent and offers no pointer to its pixels, unlike a DIB
  // section.
  EXPECT_EQ(bm.bmBits, nullptr);
  HGDIOBJ old = SelectObject(memory, buffer);

  // A fresh compatible bitmap is black; a DIB drawn into it shows unchanged.
  DibInDC dib{4, 4};
  ASSERT_TRUE(BitBlt(memory, 2, 2, 4, 4, dib.dc, 0, 0, SRCCOPY));
  ASSERT_TRUE(BitBlt(window, 0, 0, 16, 16, memory, 0, 0, SRCCOPY));
  // Zero instead of the surface's starting 0x00123456 shows that the undrawn part of the buffer
  // was copied too.
  EXPECT_EQ(screen.At(0, 0), 0u);
  EXPECT_EQ(screen.At(2, 2), ColourAt(0, 0));
  EXPECT_EQ(screen.At(5, 5), ColourAt(3, 3));

  SelectObject(memory, old);
  DeleteObject(buffer);
  DeleteDC(memory);
  DestroySurfaceDC(window);
}

namespace {

// A 3 x 2 picture as a DIB of either row order: row 0 (top) is red, green,
// blue; row 1 is white, black, grey.
const uint32_t kPicture[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};

// The height must be 2 or -2: the buffer holds two rows, and the sign tells Put24 their order in
// memory. y counts from the top either way, so both buffers show the same picture.
std::vector<uint8_t> PictureBits(int height) {
  std::vector<uint8_t> bits(static_cast<size_t>(Stride24(3)) * 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) Put24(bits.data(), 3, height, x, y, kPicture[y][x]);
  return bits;
}

}  // namespace

TEST(StretchDIBits, WholePictureAppearsUprightForBothRowOrders) {
  for (int height : {2, -2}) {
    SCOPED_TRACE(height);
    std::vector<uint8_t> bits = PictureBits(height);
    BITMAPINFO info = Info24(3, height);
    TestSurface screen{8, 6};
    HDC window = CreateSurfaceDC(&screen.surface, {1, 1}, {{0, 0, 8, 6}});
    // This mode takes existing source pixels without blending them, so the enlarged colours can be
    // compared exactly.
    SetStretchBltMode(window, COLORONCOLOR);

    // Doubled in both directions, at (0, 0) of a DC whose origin is (1, 1).
    EXPECT_EQ(StretchDIBits(window, 0, 0, 6, 4, 0, 0, 3, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 2);
    // Each source pixel becomes a 2 x 2 block: destination (5, 3) comes from kPicture[1][2], the
    // grey one.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(screen.At(1 + x, 1 + y), kPicture[y / 2][x / 2]) << x << "," << y;
    EXPECT_EQ(screen.At(0, 0), 0x00123456u);
    // The block ends before column 1 + 6 = 7 and row 1 + 4 = 5, so this is the first pixel
    // diagonally beyond it.
    EXPECT_EQ(screen.At(7, 5), 0x00123456u);
    DestroySurfaceDC(window);
  }
}

TEST(StretchDIBits, SourceRectanglesMirroringShrinkingAndClipping) {
  struct Case {
    const char* what;
    int height;  // row order of the source
    int xDst, yDst, wDst, hDst, xSrc, ySrc, wSrc, hSrc;
    std::vector<uint32_t> row0;  // expected destination rows, left to right
    std::vector<uint32_t> row1;
  };
  // With a negative extent the destination runs back from its start: xDst 3 and wDst -3 fill
  // columns 2 to 0, which turns red, green, blue into blue, green, red. Shrinking three columns to
  // one keeps the middle one. In the last case the source columns are 1, 2 and 3; column 3 does
  // not exist, so the third destination pixel keeps the surface's 0x123456.
  const std::vector<Case> cases = {
      // Bottom-up: ySrc counts upwards from the bottom row, so (0, 1) with
      // height 1 is the top row.
      {"bottom-up top row", 2, 0, 0, 3, 1, 0, 1, 3, 1, {0xFF0000, 0x00FF00, 0x0000FF}, {}},
      {"bottom-up bottom row", 2, 0, 0, 3, 1, 0, 0, 3, 1, {0xFFFFFF, 0x000000, 0x808080}, {}},
      // Top-down: ySrc counts downwards from the top.
      {"top-down top row", -2, 0, 0, 3, 1, 0, 0, 3, 1, {0xFF0000, 0x00FF00, 0x0000FF}, {}},
      {"top-down bottom row", -2, 0, 0, 3, 1, 0, 1, 3, 1, {0xFFFFFF, 0x000000, 0x808080}, {}},
      {"negative destination width mirrors", 2, 3, 0, -3, 2, 0, 0, 3, 2,
       {0x0000FF, 0x00FF00, 0xFF0000}, {0x808080, 0x000000, 0xFFFFFF}},
      {"negative destination height flips", 2, 0, 2, 3, -2, 0, 0, 3, 2,
       {0xFFFFFF, 0x000000, 0x808080}, {0xFF0000, 0x00FF00, 0x0000FF}},
      {"shrinking drops columns", 2, 0, 0, 1, 2, 0, 0, 3, 2, {0x00FF00}, {0x000000}},
      {"source partly outside the picture", 2, 0, 0, 3, 1, 1, 1, 3, 1, {0x00FF00, 0x0000FF, 0x123456}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bits = PictureBits(c.height);
    BITMAPINFO info = Info24(3, c.height);
    TestSurface screen{3, 2};
    HDC window = CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 3, 2}});
    // The expected result is the DIB's two scan lines, whatever hSrc says: cases with hSrc 1
    // return 2 as well.
    EXPECT_EQ(StretchDIBits(window, c.xDst, c.yDst, c.wDst, c.hDst, c.xSrc, c.ySrc, c.wSrc, c.hSrc, bits.data(),
                            &info, DIB_RGB_COLORS, SRCCOPY),
              2);
    // The loops run over the listed pixels, so an empty row1 leaves the second row unchecked.
    for (size_t x = 0; x < c.row0.size(); ++x) EXPECT_EQ(screen.At(static_cast<int>(x), 0), c.row0[x]) << x;
    for (size_t x = 0; x < c.row1.size(); ++x) EXPECT_EQ(screen.At(static_cast<int>(x), 1), c.row1[x]) << x;
    DestroySurfaceDC(window);
  }
}

TEST(StretchDIBits, StaysInsideTheClipAndRefusesBadInput) {
  std::vector<uint8_t> bits = PictureBits(2);
  BITMAPINFO info = Info24(3, 2);
  TestSurface screen{12, 8};
  DamageLog damage;
  // The stretch below spans -100 to 199 across and -100 to 99 down, far more than the surface, so
  // the 3 x 2 clip alone decides what is written and reported.
  HDC window = CreateSurfaceDC(&screen.surface, {0, 0}, {{2, 2, 5, 4}});
  EXPECT_EQ(StretchDIBits(window, -100, -100, 300, 200, 0, 0, 3, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 2);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 2 || x >= 5 || y < 2 || y >= 4) {
        ASSERT_EQ(screen.At(x, y), 0x00123456u) << x << "," << y;
      }
  ASSERT_EQ(damage.rects.size(), 1u);
  EXPECT_TRUE(SameRect(damage.rects[0], {2, 2, 5, 4}));

  // A changed copy, so that info stays valid for the calls after it. Each of the three calls
  // spoils one argument, and the 0 can be put down to that one.
  BITMAPINFO rle = info;
  rle.bmiHeader.biCompression = BI_RLE8;
  EXPECT_EQ(StretchDIBits(window, 0, 0, 3, 2, 0, 0, 3, 2, bits.data(), &rle, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(window, 0, 0, 3, 2, 0, 0, 3, 2, nullptr, &info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(window, 0, 0, 3, 2, 0, 0, 3, 2, bits.data(), nullptr, DIB_RGB_COLORS, SRCCOPY), 0);
  DestroySurfaceDC(window);
}

namespace {

// A printer-like device: its own raster and its own capabilities.
struct PageDevice : platform::gdi::RasterDevice {
  // Starts out white, and its 40 x 30 size must agree with the values DeviceCaps returns.
  TestSurface page{40, 30, 0x00FFFFFF};
  // Refers to a flag in the test, which must outlive the device because the destructor writes to
  // it.
  bool* destroyed;
  explicit PageDevice(bool* flag) : destroyed{flag} {}
  ~PageDevice() override { *destroyed = true; }
  platform::gdi::Surface* Raster() override { return &page.surface; }
  int DeviceCaps(int index) const override { return index == HORZRES ? 40 : index == VERTRES ? 30 : 0; }
};

}  // namespace

TEST(DeviceDC, AnswersWithItsOwnCapabilitiesAndReceivesStretchedDibs) {
  bool destroyed = false;
  auto device = std::make_unique<PageDevice>(&destroyed);
  // Taken before the move, since the DC owns the device afterwards. The pointer is good until
  // DeleteDC.
  PageDevice* page = device.get();
  HDC printer = platform::gdi::CreateDeviceDC(std::move(device));
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(platform::gdi::DeviceOfDC(printer), page);
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), 40);
  EXPECT_EQ(GetDeviceCaps(printer, VERTRES), 30);

  DamageLog damage;
  std::vector<uint8_t> bits = PictureBits(2);
  BITMAPINFO info = Info24(3, 2);
  EXPECT_EQ(StretchDIBits(printer, 10, 10, 30, 20, 0, 0, 3, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 2);
  // The picture grows tenfold to 30 x 20 from (10, 10), so its red corner is here and its grey one
  // at (39, 29), the page's last pixel. Column 9 stays white.
  EXPECT_EQ(page->page.At(10, 10), 0xFF0000u);
  EXPECT_EQ(page->page.At(39, 29), 0x808080u);
  EXPECT_EQ(page->page.At(9, 10), 0xFFFFFFu);
  EXPECT_TRUE(damage.rects.empty());  // only window surfaces are presented

  EXPECT_TRUE(DeleteDC(printer));
  // Deleting the DC destroys the device with it, so page must not be followed from here on; the
  // next check passes just the old handle.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(platform::gdi::DeviceOfDC(printer), nullptr);
}

TEST(FillRect, FillsWithinClipWithStockAndSolidBrushes) {
  DibInDC dib{6, 4};
  // Reaches past the 6 x 4 bitmap on all sides, so the fill has to be cut to it.
  RECT all{-5, -5, 50, 50};
  ASSERT_TRUE(FillRect(dib.dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))));
  RECT inner{1, 1, 3, 2};
  HBRUSH orange = CreateSolidBrush(RGB(255, 128, 0));
  ASSERT_TRUE(FillRect(dib.dc, &inner, orange));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // Right and bottom are exclusive, so the inner rectangle {1, 1, 3, 2} covers columns 1 and 2
      // of row 1.
      bool in = x >= 1 && x < 3 && y == 1;
      ASSERT_EQ(Get24(dib.bits, 6, 4, x, y), in ? 0xFF8000u : 0x808080u) << x << "," << y;
    }
  // The hollow brush paints nothing and succeeds.
  EXPECT_TRUE(FillRect(dib.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  EXPECT_EQ(Get24(dib.bits, 6, 4, 0, 0), 0x808080u);
  EXPECT_TRUE(DeleteObject(orange));
  // Filling with a deleted brush must report failure.
  EXPECT_FALSE(FillRect(dib.dc, &inner, orange));
}
