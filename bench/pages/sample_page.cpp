// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/pages/sample_page.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "pages/page_counter.h"
#include "pages/sprite.h"
#include "settings/directories.h"
#include "settings/file_catalogue.h"

namespace sample {
namespace {

// Paints test pictures from small functions of x and y and lays them out as a page. WritePictures
// points the application directory at the target folder and stores each picture there under the
// program's own file name. BuildPage then has the document load them by those same names, so the
// pictures must be in place before it runs.
struct Rgb {
  int r, g, b;
};

// Writes an uncompressed 24-bit bitmap whose first two bytes are G5 instead of BM; paint is called
// once a pixel, with y = 0 as the top row.
template <typename Painter>
void WriteG5(const std::filesystem::path& path, int w, int h, Painter paint) {
  // Rows are padded to a multiple of 4 bytes: a width of 110 needs 330 bytes and gets 332.
  const int stride = (3 * w + 3) & ~3;
  std::vector<uint8_t> bytes(54 + static_cast<size_t>(stride) * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  bytes[0] = 'G', bytes[1] = '5';
  put32(2, static_cast<uint32_t>(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  bytes[26] = 1;
  bytes[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = paint(x, y);
      // Rows are stored bottom up, so y = 0 goes into the last one.
      uint8_t* p = &bytes[54 + static_cast<size_t>(h - 1 - y) * stride + 3 * x];
      p[0] = static_cast<uint8_t>(c.b), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.r);
    }
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The leading separator must go: joining a path that starts with a slash would discard the
// directory. A name needs at least one character, or substr throws.
std::filesystem::path Under(const std::filesystem::path& directory, std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return directory / name.substr(1);
}

constexpr Rgb Magenta{255, 0, 255};
constexpr Rgb White{255, 255, 255};
const Rgb StickerColours[] = {{235, 64, 52}, {250, 180, 30}, {60, 170, 80}, {40, 120, 220}, {150, 80, 200}};

// A disc with a white die-cut rim and a dark arrow pointing right.
Rgb StickerPixel(int n, int x, int y) {
  // The centre is 54.5, between the two middle pixels, which keeps the disc symmetrical.
  const double cx = StickerSide / 2.0 - 0.5, dx = x - cx, dy = y - cx;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r > StickerSide / 2.0 - 1) return Magenta;
  if (r > StickerSide / 2.0 - 6) return White;
  const bool shaft = dx > -30 && dx < 10 && std::abs(dy) < 7;
  // The head narrows from a half-height of 19.8 at dx = 10 to nothing at dx = 32.
  const bool head = dx >= 10 && dx < 32 && std::abs(dy) < (32 - dx) * 0.9;
  if (shaft || head) return {30, 30, 40};
  return StickerColours[n % 5];
}

}  // namespace

void WritePictures(const std::filesystem::path& directory, int stickers) {
  ApplicationDirectory = directory.string();
  WriteG5(Under(directory, PageBackgroundFiles[1]), PageWidth, PageHeight, [](int x, int y) {
    const bool grass = y > 430 + static_cast<int>(12 * std::sin(x / 40.0));
    return grass ? Rgb{120, 200 - y / 10, 90} : Rgb{170 + y / 8, 215 + y / 20, 250};
  });
  WriteG5(Under(directory, CornerPieces[0].fileName), 32, 8, [](int x, int y) {
    // At x = 15 the cell is 1 and u is 7, mirrored to hx = 0, so that L has its upright on the
    // right.
    const int u = x % 8;
    // Each cell is an L facing its own corner of the page.
    const int corner = x / 8, hx = corner % 2 ? 7 - u : u, vy = corner >= 2 ? 7 - y : y;
    return hx < 3 || vy < 3 ? Rgb{200, 120, 40} : Magenta;
  });
  for (int n = 0; n < stickers; ++n)
    WriteG5(Under(directory, StickerImageFiles[n]), StickerSide, StickerSide,
            [n](int x, int y) { return StickerPixel(n, x, y); });
}

// View, document and sprite list are linked before the page is set up. The sticker count must not
// exceed the entries in StickerImageFiles.
void BuildPage(CAnimDoc& doc, CAnimView& view, int stickers) {
  view.SetDocument(&doc);
  doc.SetView(&view);
  doc.GetSprites().SetView(&view);
  currentPage.SetIndex(PageSaveFiles.FirstNumber());
  doc.SetUpPage(nullptr, PageBackgroundFiles[1], CornerPieces);
  for (int i = 0; i < stickers; ++i) {
    // The remainders scatter the stickers yet keep each at least 20 pixels inside every page edge;
    // sticker 0 lands at (20, 20).
    POINT at{20 + (i * 137) % (PageWidth - StickerSide - 40), 20 + (i * 71) % (PageHeight - StickerSide - 40)};
    CSprite* s = doc.AddSticker(StickerImageFiles[i], i, &at);
    if (s && i % 3 == 1) s->SetFlip(1);
  }
}

}  // namespace sample
