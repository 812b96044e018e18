// SPDX-License-Identifier: GPL-3.0-or-later
// The data image files: every catalogue name exists, both readers of the
// program take it, pictures have the sizes the screens expect, face cells
// look different from each other, and stickers have clean die-cut edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "generated_files.h"
#include "graphics/dib_section.h"
#include "graphics/memory_dib.h"
#include "pages/file_manager.h"
#include "settings/directories.h"
#include "tests/support/scratch_directory.h"

namespace makedata_test {
namespace {

std::string Stem(char prefix, int a, int b) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%02d%02d", prefix, a, b);
  return name;
}

// Whether each of the program's readers takes a data image: the memory image
// pages are built of, and the system bitmap of screen pictures and button
// faces. `name` is relative to `directory`, as the program names its files.
struct Taken {
  bool memory{false}, section{false};
};
Taken Read(const std::string& directory, const std::string& name, CMemoryDIB& memory) {
  ApplicationDirectory = directory;
  Taken taken;
  taken.memory = memory.ReadBitmapFile(name) == 1;
  CFileManager file(1);
  CDIBSection section;
  taken.section = file.OpenRead(name) && section.ReadSection(file, nullptr) == 1;
  file.Close();
  ApplicationDirectory.clear();
  return taken;
}

Picture Load(const std::string& stem) {
  CMemoryDIB memory(0, 0);
  const Taken taken = Read(GUMLEAF_PROGRAM_DIR, "\\data5\\" + stem + ".dat", memory);
  EXPECT_TRUE(taken.memory) << stem << " is refused by the memory image reader";
  EXPECT_TRUE(taken.section) << stem << " is refused by the system bitmap reader";
  if (!taken.memory) return {};
  Picture p;
  p.width = memory.GetWidth();
  p.height = memory.GetHeight();
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const BYTE* bgr = memory.GetPixelPtr(x, y);
      p.pixels.push_back(uint32_t{bgr[2]} << 16 | uint32_t{bgr[1]} << 8 | bgr[0]);
    }
  return p;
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
  // the checks above would pass anything if the readers took these
  const test_support::ScratchDirectory scratch{"makedata"};
  const Bytes good = ReadAll(DataFile("m0001"));
  Bytes bm = good;
  bm[0] = 'B';
  bm[1] = 'M';
  const Bytes shortened(good.begin(), good.end() - 1);
  for (const auto& [name, bytes] : {std::pair{"good.dat", good}, {"bm.dat", bm}, {"short.dat", shortened}}) {
    scratch.Write(name, bytes);
    CMemoryDIB memory(0, 0);
    const Taken taken = Read(scratch.Path().string(), std::string("\\") + name, memory);
    const bool wanted = name == std::string("good.dat");
    EXPECT_EQ(taken.memory, wanted) << name;
    EXPECT_EQ(taken.section, wanted) << name;
  }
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
