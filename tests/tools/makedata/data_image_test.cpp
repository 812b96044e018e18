// The data image files: every catalogue name exists, both readers of the
// program accept it, pictures have the sizes the screens expect, face cells
// look different from each other, and stickers have clean die-cut edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "generated_files.h"

namespace makedata_test {
namespace {

std::string Stem(char prefix, int a, int b) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%02d%02d", prefix, a, b);
  return name;
}

// What the memory-image reader needs: "G5", a 40-byte header, 24 bits,
// pixels directly after the header at offset 54, all of them present.
std::string MemoryReaderProblem(const Bytes& b) {
  if (b.size() < 54) return "shorter than its headers";
  if (b[0] != 'G' || b[1] != '5') return "no G5 signature";
  if (U32(b, 14) != 40) return "header size is not 40";
  const int32_t w = S32(b, 18), h = S32(b, 22);
  if (w <= 0 || h <= 0) return "width or height not positive";
  if (U16(b, 28) != 24) return "not 24 bits per pixel";
  if (U32(b, 10) != 54) return "pixels do not start at 54";
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  if (b.size() < 54 + stride * h) return "pixels cut short";
  return "";
}

// What the section reader needs: the header block up to the pixel offset,
// header size 40, no compression, a full colour table for small depths, and
// the image size its row formula gives.
std::string SectionReaderProblem(const Bytes& b) {
  if (b.size() < 14) return "bad file read";
  if (b[0] != 'G' || b[1] != '5') return "not the correct file type";
  const uint32_t pixelOffset = U32(b, 10);
  if (pixelOffset < 54 || b.size() < pixelOffset) return "header block missing";
  if (U32(b, 30) != 0) return "compressed";
  if (U32(b, 14) != 40) return "header size problem";
  const int64_t w = S32(b, 18), h = S32(b, 22), bits = U16(b, 28);
  if (bits <= 8 && pixelOffset - 54 < (4u << bits)) return "colour table short";
  const int64_t rowBytes = ((w * bits) / 32 + ((w * bits) % 32 ? 1 : 0)) * 4;
  if (static_cast<int64_t>(b.size()) < pixelOffset + rowBytes * h) return "bad bitmap image read";
  return "";
}

Picture Load(const std::string& stem) {
  const Bytes b = ReadAll(DataFile(stem));
  EXPECT_EQ(MemoryReaderProblem(b), "") << stem;
  EXPECT_EQ(SectionReaderProblem(b), "") << stem;
  if (!MemoryReaderProblem(b).empty()) return {};
  return DecodeDib24(b, 14, U32(b, 10));
}

struct FixedPicture {
  std::string stem;
  int width, height;
};

std::vector<FixedPicture> FixedPictures() {
  std::vector<FixedPicture> all = {
      {"b0015", 128, 100}, {"b0014", 64, 120},  {"b0001", 64, 120},   {"b0003", 64, 120},  {"b0016", 64, 120},
      {"b0012", 64, 120},  {"b0018", 64, 120},  {"b0002", 64, 120},   {"b0013", 124, 100}, {"b0017", 196, 1040},
      {"m0005", 460, 468}, {"m0001", 8, 8},     {"m0006", 1024, 180}, {"m0003", 180, 588}, {"m0002", 32, 8},
  };
  for (int tab = 4; tab <= 11; ++tab) all.push_back({Stem('b', 0, tab), 60, 130});
  for (int page = 1; page <= 8; ++page) all.push_back({Stem('p', 0, page), 844, 588});
  for (int sheet = 1; sheet <= 8; ++sheet)
    for (int place = 1; place <= 28; ++place) all.push_back({Stem('b', sheet, place), 240, 60});
  return all;
}

TEST(DataImages, EveryFixedPictureIsReadableAndHasItsSize) {
  for (const FixedPicture& f : FixedPictures()) {
    const Picture p = Load(f.stem);
    EXPECT_EQ(p.width, f.width) << f.stem;
    EXPECT_EQ(p.height, f.height) << f.stem;
  }
}

TEST(DataImages, ReadersRefuseWhatTheyMustRefuse) {
  // the checks above would pass anything if they accepted these
  Bytes good = ReadAll(DataFile("m0001"));
  ASSERT_EQ(MemoryReaderProblem(good), "");
  Bytes bm = good;
  bm[0] = 'B';
  bm[1] = 'M';
  EXPECT_NE(MemoryReaderProblem(bm), "");
  EXPECT_NE(SectionReaderProblem(bm), "");
  Bytes shortened(good.begin(), good.end() - 1);
  EXPECT_NE(MemoryReaderProblem(shortened), "");
  EXPECT_NE(SectionReaderProblem(shortened), "");
}

double DifferingShare(const Picture& p, int ax, int ay, int bx, int by, int w, int h) {
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differing += p.at(ax + x, ay + y) != p.at(bx + x, by + y);
  return static_cast<double>(differing) / (w * h);
}

TEST(DataImages, FaceCellsLookDifferentFromEachOther) {
  constexpr double kEnough = 0.03;
  for (const FixedPicture& f : FixedPictures()) {
    if (f.stem[0] != 'b' || f.stem == "b0017") continue;
    const Picture p = Load(f.stem);
    if (f.width == 240) {  // four cells side by side
      for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
          EXPECT_GT(DifferingShare(p, a * 60, 0, b * 60, 0, 60, 60), kEnough) << f.stem << " cells " << a << ", " << b;
    } else {  // normal above pressed or current
      EXPECT_GT(DifferingShare(p, 0, 0, 0, f.height / 2, f.width, f.height / 2), kEnough) << f.stem;
    }
  }
}

TEST(DataImages, PageLabelsShowOnePagePerCell) {
  const Picture p = Load("b0017");
  for (int page = 1; page <= 8; ++page) {
    EXPECT_GT(DifferingShare(p, 0, 0, 0, 40 * page, 196, 40), 0.1) << "page " << page << " has no label";
    if (page > 1) {
      EXPECT_GT(DifferingShare(p, 0, 40 * (page - 1), 0, 40 * page, 196, 40), 0.0) << page;
    }
  }
}

TEST(DataImages, CornerPiecesRoundTheirOwnCorners) {
  const Picture p = Load("m0002");
  // cell order: top left, top right, bottom left, bottom right; the outer
  // corner of each is covered, the page side is transparent
  const int outer[4][2] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
  std::set<uint32_t> colours;
  for (int cell = 0; cell < 4; ++cell) {
    const int ox = cell * 8;
    EXPECT_NE(p.at(ox + outer[cell][0], outer[cell][1]), kMagenta) << cell;
    EXPECT_EQ(p.at(ox + 7 - outer[cell][0], 7 - outer[cell][1]), kMagenta) << cell;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (p.at(ox + x, y) != kMagenta) colours.insert(p.at(ox + x, y));
  }
  EXPECT_EQ(colours.size(), 1u) << "corner edges must not blend with the key";
}

bool IsKey(const Picture& p, int x, int y) {
  return x < 0 || y < 0 || x >= p.width || y >= p.height || p.at(x, y) == kMagenta;
}

std::vector<std::string> StickerStems() {
  std::vector<std::string> stems;
  for (int sheet = 1; sheet <= 8; ++sheet)
    for (int place = 1; place <= 28; ++place) stems.push_back(Stem('s', sheet, place));
  return stems;
}

TEST(Stickers, HaveCleanDieCutEdgesOnTheKey) {
  for (const std::string& stem : StickerStems()) {
    const Picture p = Load(stem);
    ASSERT_GT(p.width, 0) << stem;
    int opaque = 0, fringe = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) {
          EXPECT_TRUE(IsKey(p, x, y)) << stem << " is not cut out at " << x << "," << y;
        }
        if (IsKey(p, x, y)) continue;
        ++opaque;
        if (!IsKey(p, x - 1, y) && !IsKey(p, x + 1, y) && !IsKey(p, x, y - 1) && !IsKey(p, x, y + 1)) continue;
        // next to the key only the white border or its grey rim may show: no
        // pink, no blend with magenta
        const int r = p.at(x, y) >> 16, g = (p.at(x, y) >> 8) & 255, b = p.at(x, y) & 255;
        if (g < 150 || std::abs(r - g) > 20 || std::abs(b - g) > 20) ++fringe;
      }
    EXPECT_GT(opaque, p.width * p.height / 4) << stem;
    EXPECT_EQ(fringe, 0) << stem << " has edge pixels that are not border white or rim grey";
  }
}

TEST(Stickers, AreAllDifferent) {
  std::map<Bytes, std::string> seen;
  for (const std::string& stem : StickerStems()) {
    const auto [at, inserted] = seen.emplace(ReadAll(DataFile(stem)), stem);
    EXPECT_TRUE(inserted) << stem << " is the same picture as " << at->second;
  }
}

TEST(Stickers, BigThingsAreBiggerThanSmallThings) {
  const std::pair<const char*, const char*> pairs[] = {
      {"s0115", "s0103"},  // elephant, mouse
      {"s0302", "s0312"},  // whale, shrimp
      {"s0504", "s0518"},  // bus, skateboard
      {"s0619", "s0621"},  // palm tree, clover
  };
  for (const auto& [big, small] : pairs) {
    const Picture b = Load(big), s = Load(small);
    EXPECT_GT(b.width * b.height, 2 * s.width * s.height) << big << " against " << small;
  }
}

TEST(Backgrounds, EveryPageHasItsOwn) {
  std::set<Bytes> seen;
  for (int page = 1; page <= 8; ++page) EXPECT_TRUE(seen.insert(ReadAll(DataFile(Stem('p', 0, page)))).second) << page;
}

}  // namespace
}  // namespace makedata_test
