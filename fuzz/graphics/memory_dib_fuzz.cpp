// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes as a data image file read into a sticker (a CMemoryDIB): the
// picture that loads is drawn onto a page of its size, plain and mirrored,
// and hit-tested all over, as the page view draws and picks stickers.
#include <cstdint>
#include <string>

#include "fuzz/support/scratch_space.h"
#include "pages/sprite.h"
#include "settings/directories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchSpace scratch;
  static const bool placed = (ApplicationDirectory = scratch.Folder().string(), true);
  (void)placed;
  if (!scratch.Write("picture.dat", data, size)) return 0;

  CSprite sticker;
  if (!sticker.Load("\\picture.dat")) return 0;
  const int w = sticker.GetWidth(), h = sticker.GetHeight();
  CMemoryDIB page{32, 32};
  if (!page.Create(w, h)) return 0;
  for (int flipped : {0, 1}) {
    sticker.SetFlip(flipped);
    sticker.Draw(&page, nullptr);
    const RECT half{w / 2, h / 2, w, h};
    sticker.Draw(&page, &half);
    for (int y = 0; y <= h; y += 1 + h / 16)
      for (int x = 0; x <= w; x += 1 + w / 16) sticker.HitTest(x, y);
  }
  sticker.BlitTo(&page, 0, 0, w, h, 0, 0, NoColourKey);
  return 0;
}
