// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes as a page's save file, read the way the page document loads
// a page, drawn, played with (every sticker under a grid of points flipped
// and nudged in place), saved and loaded again: the page read back from its
// own save must be the page that was saved.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/scratch_space.h"
#include "graphics/anim_view.h"
#include "pages/anim_doc.h"
#include "pages/page_counter.h"
#include "pages/sprite.h"
#include "platform/backend/headless/headless.h"
#include "settings/directories.h"
#include "settings/file_catalogue.h"
#include "tests/support/g5_picture.h"

namespace {

struct Sticker {
  int number, x, y, flipped;
  bool operator==(const Sticker&) const = default;
};

// The program's folders with the pictures a page needs: the page's background
// and every sticker in a size of its own with magenta corners. They are
// small, so that setting up and drawing a page costs little beside reading
// it; stickers beyond the small page are clipped as at the real page's edges.
struct Album {
  fuzz::ScratchSpace scratch;
  CAnimView view;
  CAnimDoc doc;

  Album() {
    if (!platform::headless::Use()) __builtin_trap();
    ApplicationDirectory = scratch.Folder().string();
    const auto background = test::G5Bytes(PageWidth / 4, PageHeight / 4, test::Solid(RGB(0, 0, 90)));
    Put(PageBackgroundFiles[currentPage.GetIndex()], background);
    for (int n = 0; n < NumberOfStickers; ++n) {
      const int w = 8 + n % 4 * 8, h = 6 + n % 5 * 6;
      Put(StickerImageFiles[n], test::G5Bytes(w, h, [n, w](int x, int y) {
            return x + y < 4 || x > w - 4 + y ? test::Magenta : RGB(n, x, y);
          }));
    }
    Put(CornerPieces[0].fileName, test::G5Bytes(32, 8, [](int x, int) { return RGB(0, 60 * (x / 8 + 1), 0); }));
    std::filesystem::create_directories(scratch.Folder() / "save5");
    view.SetDocument(&doc);
    doc.SetView(&view);
    doc.GetSprites().SetView(&view);
  }

  // The program's names begin with a backslash and use backslashes.
  bool Put(const std::string& name, const uint8_t* data, size_t size) {
    std::string relative = name.substr(1);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return scratch.Write(relative, data, size);
  }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!Put(name, bytes.data(), bytes.size())) __builtin_trap();
  }

  void Load() {
    doc.SetUpPage(nullptr, PageBackgroundFiles[currentPage.GetIndex()], CornerPieces);
    doc.LoadPage();
  }

  std::vector<Sticker> Stickers() {
    std::vector<Sticker> stickers;
    CSpriteList& list = doc.GetSprites();
    for (CSprite* s = list.GetLast(); s; s = list.GetPrev())
      if (s->GetDepth() >= TopStickerDepth)
        stickers.push_back({s->GetStickerNumber(), s->GetX(), s->GetY(), s->IsFlipped()});
    return stickers;
  }

  void Play() {
    CSpriteList& list = doc.GetSprites();
    for (int y = -20; y < PageHeight + 20; y += 37)
      for (int x = -20; x < PageWidth + 20; x += 53)
        if (CSprite* s = list.HitTest(x, y)) {
          RECT bounds;
          s->GetBounds(&bounds);
          s->Invalidate(bounds);
          s->ToggleFlip();
          s->MoveTo(s->GetX(), s->GetY());
        }
    // Drawn once, with every area the page and the play marked.
    view.Flush(nullptr);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Album album;
  if (!album.Put(PageSaveFiles[currentPage.GetIndex()], data, size)) return 0;
  album.Load();
  if (album.Stickers().size() > MostStickersOnPage) __builtin_trap();
  album.Play();
  const std::vector<Sticker> played = album.Stickers();
  if (!album.doc.SavePage()) return 0;
  album.Load();
  if (album.Stickers() != played) __builtin_trap();
  // Nothing made for one input outlives it, so libFuzzer's leak check holds.
  album.doc.ResetPage();
  return 0;
}
