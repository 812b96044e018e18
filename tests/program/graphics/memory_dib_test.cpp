// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/memory_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/album_directory.h"
#include "tests/support/g5_picture.h"

using namespace test;

namespace {

using MemoryDIBTest = LoggedAlbumDirTest;

// Checks the 24-bit picture in memory: its row layout, pixel access, keyed and mirrored copies,
// borrowed pixels and file loading. Most tests paint a source from a function of x and y, copy or
// load it, and compare single pixels with that function or with the source. Pixels are stored
// bottom-up as blue, green, red, in rows padded to four bytes, and the tests that touch raw bytes
// rely on this. Keyed copies may remember facts about the source, so two tests change its pixels
// between copies and expect the new ones.
TEST(MemoryDIB, RowsArePaddedToFourBytes) {
  struct Case {
    int width, stride;
  } cases[] = {{1, 4}, {3, 12}, {4, 12}, {5, 16}, {844, 2532}};
  // Three bytes a pixel, rounded up: width 5 needs 15 bytes and gets 16, while 844 needs 2532,
  // already a multiple of four.
  for (const Case& c : cases) {
    CMemoryDIB dib(32, 32);
    ASSERT_EQ(dib.Create(c.width, 3), 1);
    EXPECT_EQ(dib.GetStride(), c.stride) << c.width;
    EXPECT_EQ(dib.GetImageSize(), static_cast<DWORD>(c.stride * 3)) << c.width;
    EXPECT_EQ(dib.GetHeaderBlock()->bmiHeader.biBitCount, 24);
  }
}

TEST(MemoryDIB, PixelZeroIsTheFirstPixelOfTheLastStoredRow) {
  CMemoryDIB dib(3, 2);
  // Three pixels take 9 bytes, padded to a stride of 12. So the top row starts at byte 12, and its
  // third pixel at byte 18.
  BYTE* pixels = dib.GetPixels();
  std::memset(pixels, 0, dib.GetImageSize());
  BYTE* lastRow = pixels + dib.GetStride();  // the top row of the picture
  lastRow[0] = 0x30, lastRow[1] = 0x20, lastRow[2] = 0x10;  // blue, green, red of (0, 0)
  lastRow[6] = 0x03, lastRow[7] = 0x02, lastRow[8] = 0x01;  // (2, 0)

  COLORREF colour = 0;
  EXPECT_EQ(dib.GetPixel(0, 0, colour), 1);
  EXPECT_EQ(colour, RGB(0x10, 0x20, 0x30));
  // The mirrored read counts columns from the right: column 0 gives the pixel stored for x = 2.
  EXPECT_EQ(dib.GetMirroredPixel(0, 0, colour), 1);
  EXPECT_EQ(colour, RGB(0x01, 0x02, 0x03));
}

TEST_F(MemoryDIBTest, PixelsOutsideTheImageAreRefusedAndLogged) {
  CMemoryDIB dib(4, 3);
  Paint(dib, Solid(White));
  // Each point is just one past an edge, x equal to the width or y equal to the height.
  for (POINT p : {POINT{4, 0}, POINT{0, 3}}) {
    // A nonzero start value makes it visible that a refused read sets the colour to 0 instead of
    // leaving it alone.
    COLORREF colour = 123;
    EXPECT_EQ(dib.GetPixel(p.x, p.y, colour), 0);
    EXPECT_EQ(colour, 0u);
    EXPECT_EQ(dib.GetMirroredPixel(p.x, p.y, colour), 0);
    EXPECT_EQ(dib.GetPixelPtr(p.x, p.y), nullptr);
  }
  // Two points with three calls each make six refusals but only four log lines, so not every
  // refusal is logged.
  EXPECT_EQ(TakeLog(), std::vector<std::string>(4, "Out of range pixel coords"));
}

// A 4 x 3 source: magenta on its left half, red and a near-magenta on the right.
CMemoryDIB* KeyedSource() {
  // The caller owns the picture; both tests that use it put it into a unique_ptr at once.
  auto* source = new CMemoryDIB(4, 3);
  Paint(*source, [](int x, int y) { return x < 2 ? Magenta : (y == 1 ? RGB(255, 1, 255) : Red); });
  return source;
}

TEST(MemoryDIB, BlitToSkipsOnlyTheExactKey) {
  std::unique_ptr<CMemoryDIB> source{KeyedSource()};
  CMemoryDIB target(6, 5);
  Paint(target, Solid(Green));
  // The arguments are target position, block size, source position and key.
  source->BlitTo(&target, 1, 1, 4, 3, 0, 0, MagentaKey);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
      // Target (3, 2) is source (2, 1), the near-magenta RGB(255, 1, 255). It must be copied,
      // since one step of green already makes it differ from the key.
      COLORREF expected = !inside || x - 1 < 2 ? Green : (y - 1 == 1 ? RGB(255, 1, 255) : Red);
      EXPECT_EQ(PixelOf(target, x, y), expected) << x << "," << y;
    }
}

TEST(MemoryDIB, BlitToWithoutKeyCopiesMagentaToo) {
  std::unique_ptr<CMemoryDIB> source{KeyedSource()};
  CMemoryDIB target(4, 3);
  Paint(target, Solid(Green));
  // With no key, magenta is an ordinary colour, so the target must equal the source everywhere.
  source->BlitTo(&target, 0, 0, 4, 3, 0, 0, NoColourKey);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(target, x, y), PixelOf(*source, x, y));
}

TEST(MemoryDIB, BlitToCopiesTheBlockAtItsOffsets) {
  CMemoryDIB source(5, 4);
  Paint(source, [](int x, int y) { return RGB(x * 10, y * 10, 7); });
  CMemoryDIB target(8, 8);
  Paint(target, Solid(White));
  // Takes the 2 x 2 block at source (3, 1) to target (5, 6). Its last pixel, source (4, 2),
  // therefore lands on (6, 7).
  source.BlitTo(&target, 5, 6, 2, 2, 3, 1, NoColourKey);
  EXPECT_EQ(PixelOf(target, 5, 6), RGB(30, 10, 7));
  EXPECT_EQ(PixelOf(target, 6, 7), RGB(40, 20, 7));
  EXPECT_EQ(PixelOf(target, 4, 6), White);
  EXPECT_EQ(PixelOf(target, 5, 5), White);
}

TEST(MemoryDIB, BlockOutsideAnImageWritesNothing) {
  CMemoryDIB source(4, 4);
  Paint(source, Solid(Red));
  CMemoryDIB target(4, 4);
  Paint(target, Solid(White));
  // Blocks aren't clipped to fit: 2 + 3 = 5 passes the target's edge at 4, so not even the part
  // that would fit is written.
  source.BlitTo(&target, 2, 2, 3, 3, 0, 0, NoColourKey);
  // Here the source is too small: starting at column 1, four columns would end at 5.
  source.MirrorBlitTo(&target, 0, 0, 4, 4, 1, 0, NoColourKey);
  // An empty block, zero pixels wide, must be harmless too.
  source.BlitTo(&target, 0, 0, 0, 4, 0, 0, NoColourKey);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(target, x, y), White);
}

TEST(MemoryDIB, MirrorBlitToReadsColumnsRightToLeft) {
  CMemoryDIB source(3, 2);
  Paint(source, [](int x, int) { return x == 0 ? Red : (x == 1 ? Magenta : Blue); });
  CMemoryDIB target(3, 2);
  Paint(target, Solid(Green));

  source.MirrorBlitTo(&target, 0, 0, 3, 2, 0, 0, NoColourKey);
  // Target column 0 shows source column 2, the blue one.
  EXPECT_EQ(PixelOf(target, 0, 1), Blue);
  EXPECT_EQ(PixelOf(target, 1, 1), Magenta);
  EXPECT_EQ(PixelOf(target, 2, 1), Red);

  Paint(target, Solid(Green));
  source.MirrorBlitTo(&target, 0, 0, 3, 2, 0, 0, MagentaKey);
  // The middle column is magenta in either direction, so with the key the green below it stays.
  EXPECT_EQ(PixelOf(target, 1, 0), Green);

  // Mirrored column 1 onwards, placed at column 1: the middle and the red column.
  Paint(target, Solid(Green));
  source.MirrorBlitTo(&target, 1, 0, 2, 1, 1, 0, NoColourKey);
  EXPECT_EQ(PixelOf(target, 0, 0), Green);
  EXPECT_EQ(PixelOf(target, 1, 0), Magenta);
  EXPECT_EQ(PixelOf(target, 2, 0), Red);
  EXPECT_EQ(PixelOf(target, 2, 1), Green);
}

// Keyed copies remember where a picture's opaque stretches are; every block of
// a patchy picture, plain and mirrored, must still match a pixel-by-pixel copy,
// also after the picture was replaced.
TEST(MemoryDIB, KeyedCopiesOfAnyBlockMatchAPixelByPixelCopy) {
  CMemoryDIB source(9, 5);
  auto patchy = [](int salt) {
    // The salt moves the holes: at (2, 0) salt 1 gives 15 % 4 = 3, an opaque pixel, and salt 2
    // gives 16 % 4 = 0, a hole. Opaque stretches remembered from the first picture would be wrong
    // for the second.
    return [salt](int x, int y) { return (x * 7 + y * 3 + salt) % 4 == 0 ? Magenta : RGB(x * 20, y * 40, salt); };
  };
  // The blocks are the whole picture, an inner part, the single last pixel and the full-height
  // right side, where 5 + 4 just reaches the width of 9. They begin and end at different points of
  // a row's opaque stretches.
  struct Block {
    int tx, ty, w, h, sx, sy;
  } blocks[] = {{0, 0, 9, 5, 0, 0}, {2, 1, 4, 3, 3, 1}, {0, 0, 1, 1, 8, 4}, {5, 0, 4, 5, 5, 0}};
  for (int salt : {1, 2}) {
    Paint(source, patchy(salt));
    for (const Block& b : blocks) {
      for (bool mirrored : {false, true}) {
        CMemoryDIB target(10, 6);
        Paint(target, Solid(Green));
        if (mirrored)
          source.MirrorBlitTo(&target, b.tx, b.ty, b.w, b.h, b.sx, b.sy, MagentaKey);
        else
          source.BlitTo(&target, b.tx, b.ty, b.w, b.h, b.sx, b.sy, MagentaKey);
        for (int y = 0; y < b.h; ++y)
          for (int x = 0; x < b.w; ++x) {
            // The expected colour comes from single-pixel reads, which use no key. Magenta is then
            // turned into the green that the target had before.
            COLORREF expected = 0;
            if (mirrored)
              source.GetMirroredPixel(b.sx + x, b.sy + y, expected);
            else
              source.GetPixel(b.sx + x, b.sy + y, expected);
            if (expected == Magenta) expected = Green;
            ASSERT_EQ(PixelOf(target, b.tx + x, b.ty + y), expected)
                << "salt " << salt << " mirrored " << mirrored << " block at " << b.sx << "," << b.sy << " pixel "
                << x << "," << y;
          }
      }
    }
    ASSERT_EQ(source.Create(9, 5), 1);  // new pixels: what was learnt of the old ones must go
  }
}

// The program may write pixels at any time through the pointers a picture
// hands out, and a lender writes the pixels it lent: a keyed copy after such a
// write must show the new pixels, not what an earlier copy learnt.
TEST(MemoryDIB, KeyedCopiesSeePixelsWrittenAfterAnEarlierCopy) {
  using Address = std::function<BYTE*(CMemoryDIB& picture, BYTE* lent, int x, int y)>;
  // Each writer gives the address of picture pixel (x, y) by its own route. lends selects the
  // picture with borrowed pixels, whose owner writes directly into the buffer.
  struct Writer {
    const char* name;
    bool lends;
    Address at;
  } writers[] = {
      {"GetPixelPtr", false, [](CMemoryDIB& picture, BYTE*, int x, int y) { return picture.GetPixelPtr(x, y); }},
      {"GetMirroredPixelPtr", false,
       [](CMemoryDIB& picture, BYTE*, int x, int y) {
         // Mirrors x beforehand so that the two mirrorings cancel out: in a picture 4 wide, x = 1
         // asks for mirrored column 2, which is column 1 again.
         return picture.GetMirroredPixelPtr(picture.GetWidth() - 1 - x, y);
       }},
      {"GetPixels", false,
       [](CMemoryDIB& picture, BYTE*, int x, int y) {
         // Finds the pixel by hand in the bottom-up rows: in the 4 x 2 picture with stride 12,
         // pixel (1, 0) is at 1 * 12 + 3 = 15.
         return picture.GetPixels() + (picture.GetHeight() - 1 - y) * picture.GetStride() + 3 * x;
       }},
      {"the lender of attached pixels", true,
       [](CMemoryDIB& picture, BYTE* lent, int x, int y) {
         return lent + (picture.GetHeight() - 1 - y) * picture.GetStride() + 3 * x;
       }},
  };
  // Writes raw bytes in stored order, without a call into the picture, so the picture isn't told
  // about the change.
  auto write = [](BYTE* pixel, COLORREF colour) {
    pixel[0] = GetBValue(colour);
    pixel[1] = GetGValue(colour);
    pixel[2] = GetRValue(colour);
  };
  for (const Writer& writer : writers) {
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(std::string{writer.name} + (mirrored ? ", mirrored" : ""));
      CMemoryDIB owned(4, 2);
      // The buffer is sized from a picture of the same dimensions, whose header is also used for
      // the attachment. It is declared before the borrowing picture and so outlives it.
      std::vector<BYTE> lent(owned.GetImageSize());
      CMemoryDIB borrowing(32, 32);
      ASSERT_EQ(borrowing.Attach(owned.GetHeaderBlock(), lent.data()), 1);
      CMemoryDIB& source = writer.lends ? borrowing : owned;
      // A chequerboard: (1, 0) is magenta because 1 is odd, and (3, 1) is opaque because 4 is
      // even. The two writes below swap exactly these roles.
      Paint(source, [](int x, int y) { return (x + y) % 2 ? Magenta : RGB(10 * x, 20 * y, 30); });
      auto copy = [&] {
        auto target = std::make_unique<CMemoryDIB>(4, 2);
        Paint(*target, Solid(Green));
        if (mirrored)
          source.MirrorBlitTo(target.get(), 0, 0, 4, 2, 0, 0, MagentaKey);
        else
          source.BlitTo(target.get(), 0, 0, 4, 2, 0, 0, MagentaKey);
        return target;
      };
      // The result is dropped on purpose. This copy gives the picture its chance to learn the old
      // pixels; without it the test would prove nothing about stale knowledge.
      copy();
      write(writer.at(source, lent.data(), 1, 0), Red);      // was the key
      write(writer.at(source, lent.data(), 3, 1), Magenta);  // was opaque
      auto target = copy();
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
          COLORREF expected = 0;
          // Reads the source as it is now, so the target is compared with the changed pixels.
          ASSERT_EQ(mirrored ? source.GetMirroredPixel(x, y, expected) : source.GetPixel(x, y, expected), 1);
          EXPECT_EQ(PixelOf(*target, x, y), expected == Magenta ? Green : expected) << x << "," << y;
        }
    }
  }
}

TEST(MemoryDIB, AttachBorrowsTheGivenPixels) {
  CMemoryDIB model(3, 2);
  std::vector<BYTE> pixels(model.GetImageSize(), 0);
  CMemoryDIB view(32, 32);
  // Without a header or without pixels there is nothing to borrow, and Attach returns 0.
  EXPECT_EQ(view.Attach(nullptr, pixels.data()), 0);
  EXPECT_EQ(view.Attach(model.GetHeaderBlock(), nullptr), 0);
  ASSERT_EQ(view.Attach(model.GetHeaderBlock(), pixels.data()), 1);
  EXPECT_EQ(view.GetWidth(), 3);
  EXPECT_EQ(view.GetHeight(), 2);
  SetPixel(view, 0, 1, Red);  // bottom row: the first bytes of the buffer
  // Red is the third byte of a pixel, so index 2 changes in the caller's own vector. That, with
  // the equal pointer below, shows that nothing was copied.
  EXPECT_EQ(pixels[2], 255);
  EXPECT_EQ(view.GetPixels(), pixels.data());
}

TEST_F(MemoryDIBTest, ReadsADataImageFile) {
  auto painter = [](int x, int y) { return RGB(x * 20, y * 20, x == y ? 255 : 0); };
  WriteBytes(m_dir / "data5" / "p.dat", G5Bytes(5, 3, painter));
  CMemoryDIB dib(32, 32);
  ASSERT_EQ(dib.ReadBitmapFile("\\data5\\p.dat"), 1);
  ASSERT_EQ(dib.GetWidth(), 5);
  ASSERT_EQ(dib.GetHeight(), 3);
  // Loading has to bring back size and orientation as well: the colours depend on both x and y, so
  // flipped or shifted rows would not match.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(dib, x, y), painter(x, y)) << x << "," << y;
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(MemoryDIBTest, RefusesFilesOutsideTheFormatAndKeepsItsPicture) {
  struct Case {
    const char* name;
    size_t offset;  // 0: the bytes are cut to `value` instead
    int bytes;      // 2 or 4
    uint32_t value;
    const char* line;
  } cases[] = {
      {"BM signature", 0, 2, 'B' | 'M' << 8, "Not a bitmap file"},
      {"zero width", 18, 4, 0, "Bitmap header out of range"},
      {"negative height", 22, 4, static_cast<uint32_t>(-3), "Bitmap header out of range"},
      {"width beyond 16384", 18, 4, 16385, "Bitmap header out of range"},
      {"pixel offset 40", 10, 4, 40, "Bitmap header out of range"},
      {"32 bits per pixel", 28, 2, 32, "Bitmap header out of range"},
      {"header cut short", 0, 0, 30, "Bitmap header out of range"},
      {"pixels cut short", 0, 0, 54 + 12 * 3 - 1, "Bitmap pixels cut short"},
  };
  // Each case starts from a valid 4 x 3 file and either overwrites one header field or cuts the
  // bytes. The last case keeps 54 + 36 - 1 = 89 bytes, just one too few.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = G5Bytes(4, 3, Solid(Red));
    if (c.bytes == 4) Put32(bytes, c.offset, c.value);
    if (c.bytes == 2) Put16(bytes, c.offset, static_cast<uint16_t>(c.value));
    if (c.bytes == 0) bytes.resize(c.value);
    WriteBytes(m_dir / "bad.dat", bytes);

    CMemoryDIB dib(2, 2);
    // A known picture is there before the load, so the checks below can tell whether a refused
    // file left its size and pixels alone.
    Paint(dib, Solid(Blue));
    EXPECT_EQ(dib.ReadBitmapFile("\\bad.dat"), 0) << c.name;
    // A refusal logs two lines, first the reason and then the general failure.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{c.line, "Failed to load file"})) << c.name;
    EXPECT_EQ(dib.GetWidth(), 2) << c.name;
    EXPECT_EQ(PixelOf(dib, 1, 1), Blue) << c.name;
  }
}

TEST_F(MemoryDIBTest, MissingFileIsLogged) {
  CMemoryDIB dib(32, 32);
  EXPECT_EQ(dib.ReadBitmapFile("\\data5\\none.dat"), 0);
  // A file that can't be opened gives this line alone, without the general failure line that
  // follows a bad format.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"Failed to open file"});
}

}  // namespace
