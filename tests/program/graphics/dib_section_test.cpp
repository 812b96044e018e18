// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/dib_section.h"

#include <gtest/gtest.h>

#include "graphics/cell_section.h"
#include "pages/file_manager.h"
#include "tests/support/album_directory.h"
#include "tests/support/g5_picture.h"

using namespace test;

namespace {

// A memory DC holding a 24-bit DIB section, read back as a CMemoryDIB.
class Canvas {
 public:
  // The model supplies the header for the DIB section; its own pixels aren't the ones drawn on.
  // GDI draws into m_bits, and m_view is attached to that same memory so that At can read the
  // result without GDI.
  Canvas(int w, int h) : m_model(w, h) {
    m_bitmap = CreateDIBSection(nullptr, m_model.GetHeaderBlock(), DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    // The bitmap selected before is kept, because the destructor has to put it back.
    m_previous = SelectObject(m_dc, m_bitmap);
    m_view.Attach(m_model.GetHeaderBlock(), static_cast<BYTE*>(m_bits));
    test::Paint(m_view, Solid(White));
  }
  ~Canvas() {
    // GDI can't delete a bitmap while it is selected into a DC, so the old one goes back first,
    // then the DC and the bitmap are released.
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC Dc() const { return m_dc; }
  COLORREF At(int x, int y) const { return PixelOf(m_view, x, y); }

 private:
  CMemoryDIB m_model;
  // The 32 x 32 size is only a start; Attach in the constructor replaces it with the canvas size.
  CMemoryDIB m_view{32, 32};
  void* m_bits{nullptr};
  HBITMAP m_bitmap{nullptr};
  HDC m_dc{nullptr};
  HGDIOBJ m_previous{nullptr};
};

// An 8-bit file: a full 256-entry colour table, entry i = RGB(i, 255 - i, 7).
std::vector<uint8_t> EightBitBytes(int w, int h, const std::function<uint8_t(int, int)>& index) {
  // Rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
  const int stride = (w + 3) & ~3;
  // 54 bytes are the 14-byte file header and the 40-byte info header; 1024 are 256 colour entries
  // of four bytes each.
  const size_t pixelOffset = 54 + 1024;
  std::vector<uint8_t> bytes(pixelOffset + static_cast<size_t>(stride) * h, 0);
  bytes[0] = 'G';
  bytes[1] = '5';
  Put32(bytes, 10, pixelOffset);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, w);
  Put32(bytes, 22, h);
  Put16(bytes, 26, 1);
  Put16(bytes, 28, 8);
  for (int i = 0; i < 256; ++i) {
    // Each entry is stored as blue, green, red and a fourth byte that stays 0.
    bytes[54 + 4 * i] = 7;
    bytes[54 + 4 * i + 1] = static_cast<uint8_t>(255 - i);
    bytes[54 + 4 * i + 2] = static_cast<uint8_t>(i);
  }
  // Rows are stored bottom-up: with h = 3, picture row 0 goes into stored row 2.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bytes[pixelOffset + static_cast<size_t>(h - 1 - y) * stride + x] = index(x, y);
  return bytes;
}

class DIBSectionTest : public LoggedAlbumDirTest {
 protected:
  // Goes through a real file in the album directory, so the tests cover reading as the program
  // does it. The file is closed before the result is returned, whether the read succeeded or not.
  int Read(CDIBSection& section, const std::vector<uint8_t>& bytes) {
    WriteBytes(m_dir / "picture.dat", bytes);
    CFileManager file(1);
    file.OpenRead("\\picture.dat");
    int result = section.ReadSection(file, nullptr);
    file.Close();
    return result;
  }
};

TEST_F(DIBSectionTest, RefusedFilesLogWhy) {
  const std::string sizeProblem = "CDIBSection::ReadSection: BITMAPINFOHEADER size problem.";
  const std::string os2 = "CDIBSection::ComputeMetrics: Not a valid Windows bitmap -- probably an OS/2 bitmap";
  const std::string badHeader = "CDIBSection::ReadSection: Bad bitmap header.";
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    std::vector<std::string> log;
  } cases[] = {
      {"BM signature",
       [](auto& b) { b[0] = 'B', b[1] = 'M'; },
       {"CDIBSection::ReadSection: Not the correct file type."}},
      {"ten bytes", [](auto& b) { b.resize(10); }, {"CDIBSection::ReadSection: Bad file read."}},
      // The OS/2 message ends in its own newline, so the log shows an empty line after it.
      {"header size 12", [](auto& b) { Put32(b, 14, 12); }, {os2, "", sizeProblem}},
      {"header size 12, compressed",
       [](auto& b) { Put32(b, 14, 12), Put32(b, 30, 1); },
       {"CDIBSection::ReadSection: Not an uncompressed format."}},
      {"zero width", [](auto& b) { Put32(b, 18, 0); }, {badHeader}},
      {"negative height", [](auto& b) { Put32(b, 22, static_cast<uint32_t>(-4)); }, {badHeader}},
      {"height beyond 16384", [](auto& b) { Put32(b, 22, 16385); }, {badHeader}},
      {"a size whose bytes overflow 64 bits",
       [](auto& b) { Put32(b, 18, 0x4100000D), Put32(b, 22, 0x28000700), Put16(b, 28, 0x2000); },
       {badHeader}},
      {"pixel offset 40", [](auto& b) { Put32(b, 10, 40); }, {badHeader}},
      {"pixel offset past the end", [](auto& b) { Put32(b, 10, 100000); }, {badHeader}},
      {"8 bits without a whole colour table", [](auto& b) { Put16(b, 28, 8); }, {badHeader}},
      {"pixels cut short", [](auto& b) { b.pop_back(); }, {"CDIBSection::ReadSection: Bad bitmap image read."}},
  };
  // Each case spoils a new copy of a valid 4 x 4 picture, so the logged reason comes from that one
  // change. The log must match exactly, which also fixes the order of the checks: with both a
  // header size of 12 and compression, only the compression is reported.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = G5Bytes(4, 4, Solid(Red));
    c.change(bytes);
    CDIBSection section;
    EXPECT_EQ(Read(section, bytes), 0) << c.name;
    EXPECT_EQ(TakeLog(), c.log) << c.name;
    EXPECT_EQ(section.GetSection(), nullptr) << c.name;
  }
}

TEST_F(DIBSectionTest, AFailedReadDrawsNothing) {
  CDIBSection never;
  Canvas canvas(8, 8);
  EXPECT_EQ(never.Draw(canvas.Dc(), nullptr, nullptr), 0);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"CDIBSection::Draw: No image to draw."});

  std::vector<uint8_t> bytes = G5Bytes(4, 4, Solid(Red));
  // The 4 x 4 picture has 4 rows of 12 bytes; losing 5 of the 48 leaves the headers whole but the
  // pixels incomplete.
  bytes.resize(bytes.size() - 5);
  CDIBSection cut;
  EXPECT_EQ(Read(cut, bytes), 0);
  POINT at{0, 0};
  // Unlike a section that was never read, this one returns 1 from Draw, so the return value
  // doesn't tell whether anything was painted. The canvas pixel does.
  EXPECT_EQ(cut.Draw(canvas.Dc(), &at, nullptr), 1);
  EXPECT_EQ(canvas.At(1, 1), White);
}

TEST_F(DIBSectionTest, DrawsTheWholePictureOrAPart) {
  auto painter = [](int x, int y) { return RGB(10 * x, 10 * y, 99); };
  CDIBSection section;
  ASSERT_EQ(Read(section, G5Bytes(6, 5, painter)), 1);
  Canvas canvas(20, 20);
  POINT at{2, 3};
  ASSERT_EQ(section.Draw(canvas.Dc(), &at, nullptr), 1);
  EXPECT_EQ(canvas.At(2, 3), painter(0, 0));
  // The 6 x 5 picture at (2, 3) covers x 2 to 7 and y 3 to 7, so this is its last pixel and (8, 3)
  // lies just outside.
  EXPECT_EQ(canvas.At(7, 7), painter(5, 4));
  EXPECT_EQ(canvas.At(8, 3), White);

  // A cell is left, top, width and height. Source (3, 1) lands on (15, 15), and (4, 2) on (16,
  // 16).
  ImageCell part{3, 1, 2, 2};
  POINT corner{15, 15};
  ASSERT_EQ(section.Draw(canvas.Dc(), &corner, &part), 1);
  EXPECT_EQ(canvas.At(15, 15), painter(3, 1));
  EXPECT_EQ(canvas.At(16, 16), painter(4, 2));
  EXPECT_EQ(canvas.At(17, 17), White);
}

TEST_F(DIBSectionTest, ReadsPalettedPictures) {
  CDIBSection section;
  ASSERT_EQ(Read(section, EightBitBytes(5, 3, [](int x, int y) { return static_cast<uint8_t>(x * 3 + y); })), 1);
  Canvas canvas(5, 3);
  // Without a point the picture is drawn at the canvas origin.
  ASSERT_EQ(section.Draw(canvas.Dc(), nullptr, nullptr), 1);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 7));
  // Pixel (4, 2) has index 4 * 3 + 2 = 14, whose colour entry is RGB(14, 241, 7).
  EXPECT_EQ(canvas.At(4, 2), RGB(14, 241, 7));
}

TEST_F(DIBSectionTest, CellSectionsDrawCellsOfTheirTable) {
  // Two cells one above the other: red on top, blue below.
  WriteBytes(m_dir / "data5" / "b0013.dat", G5Bytes(4, 6, [](int, int y) { return y < 3 ? Red : Blue; }));
  static const ImageCell cells[] = {{0, 0, 4, 3}, {0, 3, 4, 3}};
  static const ImageCellTable table{2, cells, "\\data5\\b0013.dat"};
  CCellSection face;
  face.SetTable(&table);
  face.LoadFromTable(nullptr);
  Canvas canvas(4, 3);
  POINT at{0, 0};
  // Both cells go to the same place, the lower one first, so the second draw must really replace
  // the blue.
  EXPECT_EQ(face.DrawCell(canvas.Dc(), 1, &at), 1);
  EXPECT_EQ(canvas.At(2, 1), Blue);
  EXPECT_EQ(face.DrawCell(canvas.Dc(), 0, &at), 1);
  EXPECT_EQ(canvas.At(2, 1), Red);
  // Index 2 equals the cell count, so it is one past the last cell. The refusal is silent, as the
  // empty log below shows.
  EXPECT_EQ(face.DrawCell(canvas.Dc(), 2, &at), 0);
  EXPECT_TRUE(TakeLog().empty());

  static const ImageCellTable missing{1, cells, "\\data5\\gone.dat"};
  CCellSection none;
  none.SetTable(&missing);
  none.LoadFromTable(nullptr);
  // A picture file that can't be found shows up as a failed read, with no separate line about
  // opening it.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"CDIBSection::ReadSection: Bad file read."});
}

}  // namespace
